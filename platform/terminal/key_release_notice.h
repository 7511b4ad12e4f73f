#pragma once
#include <string>

namespace zirk {

// The notice printed after a game in a terminal that reports no key releases: why held keys
// were guessed and how to shorten the stall before one slides, with tmux's own advice inside
// tmux. Every line fits 80 columns, broken between words.
std::string KeyReleaseNotice(bool insideTmux, bool slowEscapeTime);

// The columns a notice line may take: the narrowest terminal the game is played in.
constexpr size_t NoticeColumns = 80;

}  // namespace zirk
