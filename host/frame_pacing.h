#pragma once
#include <cstdint>

namespace zirk {

constexpr int FramesPerSecond = 60;

// True once a full 1/60 s has passed; exactly one frame's worth ends the wait. Every home
// that spins on its clock between frames asks this, so all of them keep the same frames.
constexpr bool FrameHasElapsed(int64_t elapsedCounts, int64_t countsPerSecond) {
    return static_cast<double>(elapsedCounts) / static_cast<double>(countsPerSecond) * FramesPerSecond >= 1.0;
}

}  // namespace zirk
