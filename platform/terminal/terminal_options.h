#pragma once
#include <cstdint>
#include <vector>

#include "platform/headless/key_script.h"

namespace zirk {

// How the terminal game runs, from its command line.
struct TerminalOptions {
    bool ShowPanel = true;  // the side panel where the terminal has room; --no-panel clears it
    bool PlayAgain = true;  // the report box offers another game; one game with --record or --replay
    // --replay: the frames' keys and Escapes come from this script, played from the tick
    // seed given; the keyboard only steers the viewing (Escape, F3, F4).
    bool Replay = false;
    uint32_t ReplaySeed = 0;
    std::vector<ScriptRun> ReplayScript;
};

}  // namespace zirk
