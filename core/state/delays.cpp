/*
 * Sets the timers when a player enters the active, line clear or entry delay phase. Below
 * TableFirstLevel the delays are fixed; from there on they come from tables indexed by level, and
 * the LateGame flag overrides both. The phase handlers count these timers down, so each entry
 * function has to run when its phase begins.
 */
#include "state/delays.h"

#include "state/game_records.h"
#include "state/input_state.h"
#include "state/player_state.h"

namespace zirk {

namespace {

// The tables as the game has them, entry by entry where they change: the first level, the
// last of each range and the first of the next, and the last level.
struct DelayEntry {
    uint16_t Level;
    uint8_t Lock;
    uint8_t LineClear;
    uint8_t Entry;
};
// The tables are spread out from DelayRanges at compile time; these separately written entries
// catch a wrong range or column before the program can build.
constexpr DelayEntry ExpectedDelays[] = {
    {500, 30, 25, 25}, {600, 30, 25, 25},
    {601, 30, 16, 25}, {700, 30, 16, 25},
    {701, 30, 12, 16}, {800, 30, 12, 16},
    {801, 30, 6, 12},  {900, 30, 6, 12},
    {901, 17, 6, 12},  {999, 17, 6, 12}, {1000, 17, 6, 12},
};
constexpr bool TablesHold(const DelayEntry& entry) {
    const int index = entry.Level - TableFirstLevel;
    return LockDelayTable[index] == entry.Lock && LineClearTable[index] == entry.LineClear &&
           EntryDelayTable[index] == entry.Entry;
}
static_assert(TablesHold(ExpectedDelays[0]), "level 500: lock 30, line clear 25, entry 25");
static_assert(TablesHold(ExpectedDelays[1]), "level 600: lock 30, line clear 25, entry 25");
static_assert(TablesHold(ExpectedDelays[2]), "level 601: lock 30, line clear 16, entry 25");
static_assert(TablesHold(ExpectedDelays[3]), "level 700: lock 30, line clear 16, entry 25");
static_assert(TablesHold(ExpectedDelays[4]), "level 701: lock 30, line clear 12, entry 16");
static_assert(TablesHold(ExpectedDelays[5]), "level 800: lock 30, line clear 12, entry 16");
static_assert(TablesHold(ExpectedDelays[6]), "level 801: lock 30, line clear 6, entry 12");
static_assert(TablesHold(ExpectedDelays[7]), "level 900: lock 30, line clear 6, entry 12");
static_assert(TablesHold(ExpectedDelays[8]), "level 901: lock 17, line clear 6, entry 12");
static_assert(TablesHold(ExpectedDelays[9]), "level 999: lock 17, line clear 6, entry 12");
static_assert(TablesHold(ExpectedDelays[10]), "level 1000: lock 17, line clear 6, entry 12");

constexpr uint8_t LateGameLockDelay = 15;
constexpr uint8_t LateGamePhaseDelay = 12;
constexpr int16_t EarlyLineClearDelay = 40;
constexpr int16_t EarlyEntryDelay = 25;

// Changes the player's level itself, not just a copy used as an index.
void ClampLevel(PlayerState& player) {
    if (player.Level > LevelCap) {
        player.Level = LevelCap;
    }
}

}  // namespace

// Starts the control of a new piece. The drop counters and ActiveFrames must restart here because
// ScoreClear reads them for this piece alone.
void EnterActive(PlayerState& player) {
    player.StateFlags |= StateFlags::ShowPiece;
    player.Phase = GamePhase::Active;
    player.StateFlags |= StateFlags::ShowGhost;
    Input.HardDropRows[player.PlayerIndex] = 0;
    Input.SoftDropFrames[player.PlayerIndex] = 0;
    player.ActiveFrames = 0;
    // Must come before the lookup, which has no bounds check of its own.
    ClampLevel(player);
    // Below 500 LockDelay keeps the value the record started with.
    if (player.Level >= TableFirstLevel) {
        // Level 901 gives index 401 and a lock delay of 17.
        player.LockDelay = LockDelayTable[player.Level - TableFirstLevel];
    }
    if (player.ModeFlags & ModeFlags::LateGame) {
        // Replaces the table value after the lookup. ScoreClear measures ActiveFrames against
        // LockDelay, so the shorter delay also leaves fewer frames to earn its speed bonus.
        player.LockDelay = LateGameLockDelay;
        player.LockTimer = LateGameLockDelay;
    } else {
        player.LockTimer = static_cast<int8_t>(player.LockDelay);
    }
}

// Level 650 waits 16 frames, level 499 waits 40, and LateGame makes either 12.
void EnterLineClear(PlayerState& player) {
    player.Phase = GamePhase::LineClear;
    ClampLevel(player);
    player.PhaseTimer = player.Level < TableFirstLevel ? EarlyLineClearDelay
                                                       : LineClearTable[player.Level - TableFirstLevel];
    if (player.ModeFlags & ModeFlags::LateGame) {
        player.PhaseTimer = LateGamePhaseDelay;
    }
}

// The line clear table serves again after cleared rows: at level 750 the wait is 12 frames with
// cleared rows and 16 without.
void EnterEntryDelay(PlayerState& player, bool afterClearedRows) {
    player.Phase = GamePhase::EntryDelay;
    if (player.Level < TableFirstLevel) {
        player.PhaseTimer = EarlyEntryDelay;
    } else if (afterClearedRows) {
        ClampLevel(player);
        player.PhaseTimer = LineClearTable[player.Level - TableFirstLevel];
    } else {
        // Level is not clamped on this path; the index is, so no level can read past the table.
        const int index = player.Level - TableFirstLevel;
        // Any index above 500 uses the last entry, the one for level 1000.
        player.PhaseTimer = EntryDelayTable[index < DelayTableSize - 1 ? index : DelayTableSize - 1];
    }
    // Tested last so that it wins over all three branches above, including the one for early
    // levels.
    if (player.ModeFlags & ModeFlags::LateGame) {
        player.PhaseTimer = LateGamePhaseDelay;
    }
}

}  // namespace zirk
