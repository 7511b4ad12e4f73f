#include "state/delays.h"

#include "state/input_state.h"
#include "state/player_state.h"

namespace zirk {

namespace {

// FNV-1a of each table as it was once spelled out entry by entry; the generated tables must match.
constexpr uint32_t Fnv1a(const DelayTable& table) {
    uint32_t hash = 2166136261u;
    for (uint8_t frames : table.Frames) hash = (hash ^ frames) * 16777619u;  // modulo 2^32
    return hash;
}
static_assert(Fnv1a(LockDelayTable) == 0xf06f31d5u);
static_assert(Fnv1a(LineClearTable) == 0x587b3370u);
static_assert(Fnv1a(EntryDelayTable) == 0xfd511becu);

constexpr uint8_t LateGameLockDelay = 15;
constexpr uint8_t LateGamePhaseDelay = 12;
constexpr int16_t EarlyLineClearDelay = 40;
constexpr int16_t EarlyEntryDelay = 25;

void ClampLevel(PlayerState& player) {
    if (player.Level > LevelCap) {
        player.Level = LevelCap;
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
        player.PhaseTimer = EntryDelayTable[index < DelayTableSize - 1 ? index : DelayTableSize - 1];
    }
    if (player.ModeFlags & ModeFlags::LateGame) {
        player.PhaseTimer = LateGamePhaseDelay;
    }
}

}  // namespace zirk
