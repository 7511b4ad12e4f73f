#include "state/delays.h"

#include "state/input_state.h"
#include "state/player_state.h"

namespace zirk {

namespace {

constexpr uint16_t TableFirstLevel = 500;
constexpr uint16_t MaxLevel = 999;
constexpr uint8_t LateGameLockDelay = 15;
constexpr uint8_t LateGamePhaseDelay = 12;
constexpr int16_t EarlyLineClearDelay = 40;
constexpr int16_t EarlyEntryDelay = 25;

void ClampLevel(PlayerState& player) {
    if (player.Level > MaxLevel) {
        player.Level = MaxLevel;
    }
}

}  // namespace

void EnterActive(PlayerState& player) {
    player.StateFlags |= StateFlags::ShowPiece;
    player.Phase = GamePhase::Active;
    player.StateFlags |= StateFlags::ShowGhost;
    Input.HardDropRows[player.PlayerIndex] = 0;
    Input.SoftDropFrames[player.PlayerIndex] = 0;
    player.ActiveFrames = 0;
    ClampLevel(player);
    // Below 500 LockDelay keeps the value the record started with.
    if (player.Level >= TableFirstLevel) {
        player.LockDelay = LockDelayTable[player.Level - TableFirstLevel];
    }
    if (player.ModeFlags & ModeFlags::LateGame) {
        player.LockDelay = LateGameLockDelay;
        player.LockTimer = LateGameLockDelay;
    } else {
        player.LockTimer = static_cast<int8_t>(player.LockDelay);
    }
}

void EnterLineClear(PlayerState& player) {
    player.Phase = GamePhase::LineClear;
    ClampLevel(player);
    player.PhaseTimer = player.Level < TableFirstLevel ? EarlyLineClearDelay
                                                       : LineClearTable[player.Level - TableFirstLevel];
    if (player.ModeFlags & ModeFlags::LateGame) {
        player.PhaseTimer = LateGamePhaseDelay;
    }
}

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
        player.PhaseTimer = EntryDelayTable[index < 500 ? index : 500];
    }
    if (player.ModeFlags & ModeFlags::LateGame) {
        player.PhaseTimer = LateGamePhaseDelay;
    }
}

}  // namespace zirk
