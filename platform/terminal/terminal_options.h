#pragma once
#include <string>

#include "host/key_bindings.h"
#include "script/replay.h"

namespace zirk {

class RecordHealth;
struct PersonalBests;

// How the terminal game runs, from its command line.
struct TerminalOptions {
    bool ShowPanel = true;  // the side panel where the terminal has room; --no-panel clears it
    bool PlayAgain = true;  // the report box offers another game; one game with --replay
    ReplayOptions Replay;   // --replay
    KeyBindings Keys = DefaultKeyBindings();  // from zirk.conf
    // The bests the panel's splits compare with, kept up to date between games; none: no splits.
    const PersonalBests* Bests = nullptr;
    PracticeSettings Practice;  // --practice; a replay plays its record's own
    // The --record file, watched for its first failed write; none: no --record.
    const RecordHealth* Recording = nullptr;
};

}  // namespace zirk
