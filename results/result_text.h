#pragma once
#include <cstdint>
#include <string>

#include "state/clock.h"

namespace zirk {

// The report's texts of a result's values as plain ASCII, for every line and table that
// shows them: one definition, so that the index, the scores and the page never differ.

// UTF-16 text the report writes (ASCII only) as a std::string.
std::string Narrow(const char16_t* text);
// "MM:SS:HH", as the report writes a clock.
std::string ClockText(const GameClock& clock);
// A grade as the report names it, without the report's leading space ("9", "S4", "GM").
std::string GradeText(uint16_t grade);

// A table cell: text padded with spaces on the right (Padded) or the left (Right) to width
// columns; text already as wide is left as it is.
std::string Padded(std::string text, size_t width);
std::string Right(std::string text, size_t width);

}  // namespace zirk
