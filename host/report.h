#pragma once
#include <cstddef>
#include <cstdint>

#include "state/clock.h"

namespace zirk {

struct PlayerState;

extern const char16_t GradeNames[18][2];
extern const char16_t* const MedalNames[4];
extern const uint8_t FrameHundredths[60];

constexpr int ReportCapacity = 256;  // UTF-16 units; the longest report is 186

// "MM:SS:HH" and the terminating zero; a record out of range may have three-digit parts.
constexpr int ClockTextCapacity = 11;

// A clock as the report writes it: minutes, seconds and hundredths of a second, two
// digits each, zero-terminated; returns its length.
size_t FormatClock(const GameClock& clock, char16_t (&text)[ClockTextCapacity]);

// The end-of-game report of a player's record, zero-terminated; returns its length.
size_t FormatReport(const PlayerState& player, char16_t (&text)[ReportCapacity]);

// The caption of the report box.
extern const char16_t ReportCaption[];

}  // namespace zirk
