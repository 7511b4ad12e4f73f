/*
 * Defines the shared run, single-step and pause flags, all starting cleared.
 */
#include "host/running.h"

namespace zirk {

std::atomic<uint8_t> Running{0};
bool BlockingInput = false;
bool Paused = false;

}  // namespace zirk
