#pragma once
#include "script/replay.h"

namespace zirk {

// How the terminal game runs, from its command line.
struct TerminalOptions {
    bool ShowPanel = true;  // the side panel where the terminal has room; --no-panel clears it
    bool PlayAgain = true;  // the report box offers another game; one game with --record or --replay
    ReplayOptions Replay;   // --replay
};

}  // namespace zirk
