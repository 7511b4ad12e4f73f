#pragma once
#include <string_view>

namespace zirk {

// Above this many milliseconds tmux's escape-time makes Escape noticeably late.
constexpr long QuickEscapeTimeMs = 10;

// The output of "tmux show -sv escape-time": true when it is a number of milliseconds above
// QuickEscapeTimeMs. Anything else (an error, an empty answer) asks for no advice.
bool EscapeTimeIsSlow(std::string_view shown);

// Asks the tmux server this game runs under for its escape-time, once, at the end.
bool TmuxEscapeTimeIsSlow();

}  // namespace zirk
