#pragma once
#include <string>

#include "host/key_bindings.h"
#include "script/replay.h"

namespace zirk {

class RecordHealth;
struct LevelClocks;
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
    // The pace of the best game the splits compare with; a watched game's own pace, found
    // before it is watched (none: the game played is observed as it goes).
    const LevelClocks* BestPace = nullptr;
    const LevelClocks* WatchedPace = nullptr;
    // The data folder holds no kept game yet (set with the store); the console shows no
    // first-run screen of its own.
    bool NoGameKept = false;
    PracticeSettings Practice;  // --practice; a replay plays its record's own
    // The --record file, watched for its first failed write; none: no --record.
    const RecordHealth* Recording = nullptr;
};

}  // namespace zirk
