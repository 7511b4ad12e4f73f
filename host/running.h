#pragma once
#include <atomic>
#include <cstdint>

namespace zirk {

// 1 while the game runs. Cleared by Escape on the game thread and by the console's
// close/logoff events (or a signal) on another thread: a lock-free byte, no lock needed.
extern std::atomic<uint8_t> Running;
static_assert(std::atomic<uint8_t>::is_always_lock_free);

// While true, the per-frame look at console events waits for the next one (F3 on, F4 off).
extern bool BlockingInput;

}  // namespace zirk
