#pragma once
#include <string>

#include "host/key_bindings.h"
#include "script/replay.h"

namespace zirk {

class RecordHealth;
struct PersonalBests;

// How the console game runs, from its command line; the defaults are the plain game.
struct ConsoleOptions {
    ReplayOptions Replay;  // --replay
    // --record: a close, logoff or shutdown event holds the process until Close, so that
    // the main thread can finish the record first.
    bool HoldCloseUntilClosed = false;
    KeyBindings Keys = DefaultKeyBindings();  // from zirk.conf
    // --panel: a console 96 columns wide, the side panel left of the grid.
    bool WidePanel = false;
    // The bests the panel's splits compare with; none: no splits.
    const PersonalBests* Bests = nullptr;
    PracticeSettings Practice;  // --practice; a replay plays its record's own
    // The --record file, watched for its first failed write; none: no --record.
    const RecordHealth* Recording = nullptr;
};

}  // namespace zirk
