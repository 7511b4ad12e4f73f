#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "state/clock.h"

namespace zirk {

struct PlayerState;

// Entry f is f * 100 / 60 truncated: the frame part of a clock in hundredths.
inline constexpr uint8_t FrameHundredths[] = {
    0,  1,  3,  5,  6,  8,  10, 11, 13, 15,
    16, 18, 20, 21, 23, 25, 26, 28, 30, 31,
    33, 35, 36, 38, 40, 41, 43, 45, 46, 48,
    50, 51, 53, 55, 56, 58, 60, 61, 63, 65,
    66, 68, 70, 71, 73, 75, 76, 78, 80, 81,
    83, 85, 86, 88, 90, 91, 93, 95, 96, 98,
};
static_assert(std::size(FrameHundredths) == ClockBase,
              "FrameHundredths needs one entry per frame of a second (ClockBase)");

constexpr bool FrameHundredthsTruncated() {
    for (int f = 0; f < ClockBase; ++f) {
        if (FrameHundredths[f] != f * 100 / ClockBase) return false;
    }
    return true;
}
static_assert(FrameHundredthsTruncated(), "FrameHundredths must be each frame's hundredths, truncated");

// The decimal digits of value, least significant first, into digits; returns how many.
constexpr int MaxDecimalUnits = 10;  // 4294967295
constexpr int DecimalUnitsReversed(uint32_t value, char16_t (&digits)[MaxDecimalUnits]) {
    int count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    return count;
}

// Out-of-range medal levels and grades would read past the tables: they show as the highest.
const char16_t* MedalName(uint8_t level);
// A grade as the report writes it, two wide ("9", "S1"), zero-terminated.
constexpr int GradeTextCapacity = 3;
void FormatGrade(uint16_t grade, char16_t (&text)[GradeTextCapacity]);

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
