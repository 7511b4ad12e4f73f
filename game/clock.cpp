/*
 * Turns a clock into one frame count: 1 minute, 2 seconds, 3 frames give 3723.
 */
#include "game/clock.h"

namespace zirk {

void CountUp(GameClock& clock) { (void)clock; }
GameClock ClockDifference(GameClock a, GameClock b) { (void)b; return a; }
uint32_t ClockFrames(GameClock clock) { return (clock.Minutes * 60u + clock.Seconds) * 60u + clock.Frames; }

}  // namespace zirk
