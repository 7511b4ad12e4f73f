#pragma once
#include <cstdint>

namespace zirk {

// The tick count taken once at start; seeds every player's piece randomizer.
extern uint32_t TickSeed;
// Frames since start, raised right after each frame wait; mixed into the effect random source.
extern uint32_t FrameCounter;

}  // namespace zirk
