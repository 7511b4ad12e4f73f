/*
 * Steps a base-60 clock and subtracts one reading from another, passing carries and borrows
 * between frames, seconds and minutes.
 */
#include "state/clock.h"

namespace zirk {

namespace {

// A byte part has gone below zero when taking 1 from it leaves its top bit set.
bool Borrow(uint8_t& part) {
    --part;
    if (part & 0x80) {
        // From 0 the decrement wraps to 255, and 255 + 60 wraps again to 59.
        part = static_cast<uint8_t>(part + ClockBase);
        return true;
    }
    return false;
}

}  // namespace

void CountUp(GameClock& clock) {
    // The carry tests for equality, so a part that started above 59 would run on past it.
    if (++clock.Frames != ClockBase) {
        return;
    }
    clock.Frames = 0;
    if (++clock.Seconds != ClockBase) {
        return;
    }
    clock.Seconds = 0;
    if (++clock.Minutes == ClockBase) {
        clock.Minutes = 0;
    }
}

// Example: 1:00:10 - 0:59:20 borrows through the zero seconds to 0:59:70, which leaves 0:00:50.
GameClock ClockDifference(GameClock a, GameClock b) {
    GameClock r = a;
    if (b.Frames > r.Frames) {
        r.Frames = static_cast<uint8_t>(r.Frames + ClockBase);
        if (Borrow(r.Seconds)) {
            Borrow(r.Minutes);
        }
    }
    r.Frames = static_cast<uint8_t>(r.Frames - b.Frames);
    // Must follow the frame borrow, which may just have lowered r.Seconds.
    if (b.Seconds > r.Seconds) {
        r.Seconds = static_cast<uint8_t>(r.Seconds + ClockBase);
        Borrow(r.Minutes);
    }
    r.Seconds = static_cast<uint8_t>(r.Seconds - b.Seconds);
    if (b.Minutes > r.Minutes) {
        r.Minutes = static_cast<uint8_t>(r.Minutes + ClockBase);
    }
    r.Minutes = static_cast<uint8_t>(r.Minutes - b.Minutes);
    return r;
}

uint32_t ClockFrames(GameClock clock) {
    return (clock.Minutes * uint32_t{ClockBase} + clock.Seconds) * ClockBase + clock.Frames;
}

}  // namespace zirk
