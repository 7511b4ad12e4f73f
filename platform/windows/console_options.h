#pragma once
#include <cstdint>
#include <vector>

#include "platform/headless/key_script.h"

namespace zirk {

// How the console game runs, from its command line; the defaults are the plain game.
struct ConsoleOptions {
    // --replay: the frames' keys and Escapes come from this script, played from the tick
    // seed given; the keyboard only steers the viewing (Escape, F3, F4).
    bool Replay = false;
    uint32_t ReplaySeed = 0;
    std::vector<ScriptRun> ReplayScript;
    // --record: a close, logoff or shutdown event holds the process until Close, so that
    // the main thread can finish the record first.
    bool HoldCloseUntilClosed = false;
};

}  // namespace zirk
