#pragma once
#include <atomic>
#include <cstdint>

namespace zirk {

// 1 while the game runs. Set by each backend's Open (the Windows host leaves it 0 when the
// player declines a console too small for the grid) and by StartNextGame. Cleared on the
// game thread by ApplyControlEvents for an Escape event (whichever backend sampled it) and by
// the terminal's input closing; on another thread or in a signal handler by the console's
// close/logoff/shutdown events or a terminal stop signal, which only store 0: a lock-free
// byte, no lock needed. StartGame reads it, then RunFrame once at the end of each frame. 0
// at program start and after ResetGameGlobals.
extern std::atomic<uint8_t> Running;
static_assert(std::atomic<uint8_t>::is_always_lock_free,
              "Running is stored from signal handlers: it must be lock-free");

// While true, the per-frame look at console events waits for the next one (F3 on, F4 off).
// Written only by ApplyControlEvents (a StepFrames or RunFrames event, from any backend,
// the page's step and run controls included) and reset by ResetGameGlobals; read only by
// the backends, never by the core. False at program start.
extern bool BlockingInput;

}  // namespace zirk
