#pragma once
#include <cstdint>

namespace zirk {

// The lowest processor of a process affinity mask, as a one-bit mask (0 for 0).
constexpr uint64_t LowestProcessor(uint64_t processMask) {
    return processMask & (~processMask + 1);
}

// True once a full 1/60 s has passed; exactly one frame's worth ends the wait.
constexpr bool FrameHasElapsed(int64_t elapsedCounts, int64_t countsPerSecond) {
    return static_cast<double>(elapsedCounts) / static_cast<double>(countsPerSecond) * 60.0 >= 1.0;
}

}  // namespace zirk
