/*
 * The tests pin down the arithmetic of a clock kept as minutes, seconds and sixtieths of a second.
 * CountUp advances it in place by one frame, ClockDifference subtracts two clocks part by part,
 * and ClockFrames turns one into a plain frame count.
 */
#include <gtest/gtest.h>

#include "state/clock.h"

namespace zirk {
namespace {

bool Same(GameClock a, GameClock b) {
    return a.Minutes == b.Minutes && a.Seconds == b.Seconds && a.Frames == b.Frames;
}

TEST(CountUp, CarriesFramesIntoSecondsIntoMinutesAndWrapsAtAnHour) {
    struct Case {
        GameClock before, after;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{0, 0, 59}, {0, 1, 0}},
        {{0, 59, 59}, {1, 0, 0}},
        {{59, 59, 59}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        GameClock clock = c.before;
        CountUp(clock);
        EXPECT_TRUE(Same(clock, c.after)) << int(c.before.Minutes) << ":" << int(c.before.Seconds) << ":"
                                          << int(c.before.Frames);
    }
}

// In the first case frames 10 - 20 borrow to 50, seconds 0 - 1 - 30 borrow to 29, and minutes end
// at 0. A later clock subtracted from an earlier one wraps below the hour instead of going
// negative.
TEST(ClockDifference, BorrowsAcrossPartsAndTakesMinutesModuloSixty) {
    struct Case {
        GameClock a, b, difference;
    };
    const Case cases[] = {
        {{2, 0, 10}, {1, 30, 20}, {0, 29, 50}},
        {{1, 0, 0}, {0, 0, 1}, {0, 59, 59}},
        {{0, 0, 0}, {0, 0, 1}, {59, 59, 59}},
        {{0, 0, 0}, {0, 1, 0}, {59, 59, 0}},
        {{3, 7, 30}, {3, 7, 30}, {0, 0, 0}},
        {{12, 45, 5}, {1, 15, 50}, {11, 29, 15}},
    };
    for (const Case& c : cases) {
        const GameClock r = ClockDifference(c.a, c.b);
        EXPECT_TRUE(Same(r, c.difference))
            << "got " << int(r.Minutes) << ":" << int(r.Seconds) << ":" << int(r.Frames);
    }
}

TEST(ClockFrames, CountsAllFrames) {
    EXPECT_EQ(ClockFrames({1, 30, 0}), 5400u);
    // 40 * 3600 + 39 * 60 + 59 is 146399, more than 16 bits can hold.
    EXPECT_EQ(ClockFrames({40, 39, 59}), 146399u);
}

}  // namespace
}  // namespace zirk
