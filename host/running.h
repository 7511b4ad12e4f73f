#pragma once
#include <atomic>
#include <cstdint>

namespace zirk {

// 1 while the game runs. Set by each backend's Open (the Windows host leaves it 0 when the
// player declines a console too small for the grid). Cleared on the game thread by Escape
// (SampleKeys, or the terminal's wait while too small) and by the terminal's input closing;
// on another thread or in a signal handler by the console's close/logoff/shutdown events or
// a terminal stop signal, which only store 0: a lock-free byte, no lock needed.
// StartGame reads it, then RunFrame once at the end of each frame. 0 at program start and
// after ResetGameGlobals.
extern std::atomic<uint8_t> Running;
static_assert(std::atomic<uint8_t>::is_always_lock_free);

// While true, the per-frame look at console events waits for the next one (F3 on, F4 off).
// Written by the terminal and Windows backends' SampleKeys and by the web page's step and run
// controls (WebHost::ControlKey); read only by the backends, never by the core. False at
// program start and after ResetGameGlobals.
extern bool BlockingInput;

// While true, no frame of the game runs: the frame wait and the key sampling go on, so that
// a pause key, Escape or the console's close is heard, but the game, its frame counter and
// its record stand still. Turned over by a pause key and cleared by Escape
// (ApplyControlEvents); read by the main loop and by the backends, which show it outside
// the grid. False at program start and after ResetGameGlobals.
extern bool Paused;

}  // namespace zirk
