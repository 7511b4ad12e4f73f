#pragma once
#include <cstdint>

namespace zirk {

constexpr int FramesPerSecond = 60;

// True once a full 1/60 s has passed; exactly one frame's worth ends the wait. Every home
// that waits on its clock between frames asks this, so all of them keep the same frames.
constexpr bool FrameHasElapsed(int64_t elapsedCounts, int64_t countsPerSecond) {
    return static_cast<double>(elapsedCounts) / static_cast<double>(countsPerSecond) * FramesPerSecond >= 1.0;
}

// The first count of a clock at countsPerSecond at which FrameHasElapsed says yes: the time
// a home that sleeps between frames wakes at, so that it keeps the frames of one that spins.
constexpr int64_t FrameElapsedCount(int64_t countsPerSecond) {
    return (countsPerSecond + FramesPerSecond - 1) / FramesPerSecond;
}
static_assert(FrameHasElapsed(FrameElapsedCount(1000000000), 1000000000) &&
                  !FrameHasElapsed(FrameElapsedCount(1000000000) - 1, 1000000000),
              "the nanosecond clock's frame ends where FrameHasElapsed says");
static_assert(FrameHasElapsed(FrameElapsedCount(10000000), 10000000) &&
                  !FrameHasElapsed(FrameElapsedCount(10000000) - 1, 10000000),
              "a 10 MHz performance counter's frame ends where FrameHasElapsed says");

}  // namespace zirk
