#pragma once
#include "script/replay.h"

namespace zirk {

// How the console game runs, from its command line; the defaults are the plain game.
struct ConsoleOptions {
    ReplayOptions Replay;  // --replay
    // --record: a close, logoff or shutdown event holds the process until Close, so that
    // the main thread can finish the record first.
    bool HoldCloseUntilClosed = false;
};

}  // namespace zirk
