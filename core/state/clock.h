#pragma once
#include <cstdint>

namespace zirk {

// The clock counts in base 60: frames in a second, seconds in a minute, minutes before it wraps.
constexpr uint8_t ClockBase = 60;

// Game time: minutes, seconds and frames of 1/60 s, each 0..59.
struct GameClock {
    uint8_t Minutes;
    uint8_t Seconds;
    uint8_t Frames;
};

// Advances the clock by one frame in place; minutes wrap from 59 to 0.
void CountUp(GameClock& clock);
// a - b with borrowing, the minutes taken modulo 60.
GameClock ClockDifference(GameClock a, GameClock b);
// (minutes * 60 + seconds) * 60 + frames.
uint32_t ClockFrames(GameClock clock);

}  // namespace zirk
