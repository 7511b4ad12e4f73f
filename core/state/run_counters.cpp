/*
 * Gives the two shared counters their single definition, zero-initialised at start.
 */
#include "state/run_counters.h"

namespace zirk {

uint32_t TickSeed;
uint32_t FrameCounter;

}  // namespace zirk
