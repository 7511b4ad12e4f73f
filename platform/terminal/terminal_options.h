#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "host/key_bindings.h"
#include "script/replay.h"

namespace zirk {

class RecordHealth;
struct LevelClocks;
struct PersonalBests;

// How the terminal game runs, from its command line.
struct TerminalOptions {
    bool ShowPanel = true;  // the side panel where the terminal has room; --no-panel clears it
    bool InsistOnPanel = false;  // --panel: a terminal without room for the panel is too small
    bool PlayAgain = true;  // the report box offers another game; one game with --replay
    ReplayOptions Replay;   // --replay
    KeyBindings Keys = DefaultKeyBindings();  // from zirk.conf
    Palette Colours = Palette::Standard;      // zirk.conf's palette line
    // The bests the panel's splits compare with, kept up to date between games; none: no splits.
    const PersonalBests* Bests = nullptr;
    // The pace of the best game the splits compare with, likewise; a watched game's own
    // pace, found before it is watched (none: the game played is observed as it goes).
    const LevelClocks* BestPace = nullptr;
    const LevelClocks* WatchedPace = nullptr;
    PracticeSettings Practice;  // --practice; a replay plays its record's own
    // The data folder holds no kept game yet (set with the store): the game opens on the
    // first-run screen, unless FirstRunScreen is cleared (a ranked game starts at once).
    bool NoGameKept = false;
    bool FirstRunScreen = true;
    // The --record file, watched for its first failed write; none: no --record.
    const RecordHealth* Recording = nullptr;
    // A ranked game's seed, from the board's ticket; none: the clock's, as always.
    std::optional<uint32_t> FixedSeed;
    // F3 and F4 step and run; a ranked game plays at the game's own pace, so without them.
    bool StepMode = true;
};

}  // namespace zirk
