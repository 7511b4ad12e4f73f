#pragma once
#include <cstdint>

#include "host/frame_pacing.h"

namespace zirk {

// The lowest processor of a process affinity mask, as a one-bit mask (0 for 0).
constexpr uint64_t LowestProcessor(uint64_t processMask) {
    return processMask & (~processMask + 1);
}

}  // namespace zirk
