/*
 * Builds the record a game starts from and returns it by value, but also resets the global
 * playfield that the record's Field points to. InitPlayer first sets the values of a game from
 * level 0; a later start level then overrides the level, sections and lock delay, so StartAtLevel
 * has to come last.
 */
#include "game/init_player.h"

#include "state/delays.h"
#include "state/game_records.h"
#include "state/playfield.h"
#include "pieces/randomizer.h"
#include "pieces/spawn.h"
#include "rules/medals.h"

namespace zirk {

namespace {

constexpr int16_t WellScreenX[] = {110, 430};
static_assert(sizeof(WellScreenX) / sizeof(WellScreenX[0]) == sizeof(Players) / sizeof(Players[0]),
              "WellScreenX needs one well position per player");
constexpr int16_t WellScreenY = 390;
// Bits a previous game may have left set; the other bits of the caller pass through, StartRequest
// among them.
constexpr uint32_t ClearedByInit = StateFlags::GameOver | StateFlags::ShowPiece | StateFlags::ShowNext;

// The section of the level, the rotation sections already behind it (the last one ends
// with the game) and the lock delay the level is played with.
void StartAtLevel(PlayerState& player, uint16_t level) {
    player.Level = level;
    player.Section = static_cast<uint16_t>(level / SectionLevels);
    // The loop stops before the last end, so RotateSection stays a valid section index at any
    // level.
    for (uint8_t k = 0; k + 1 < RotateSectionCount; ++k) {
        if (level >= RotateSectionEnd[k]) ++player.RotateSection;
    }
    // Lower levels keep the EarlyLockDelay set by InitPlayer, and the table index cannot go
    // negative.
    if (level >= TableFirstLevel) {
        player.LockDelay = LockDelayTable[level - TableFirstLevel];
        player.LockTimer = static_cast<int8_t>(player.LockDelay);
    }
}

}  // namespace

PlayerState InitPlayer(uint8_t playerIndex, uint16_t modeFlags, uint32_t stateFlags, uint16_t startLevel) {
    PlayerState player{};  // every other field, GradingRecord included, starts at zero
    player.VisibleRows = 20;
    player.FieldWidth = 10;
    player.FieldRows = PlayfieldRows;
    player.FieldColumns = PlayfieldColumns;
    player.ModeFlags = modeFlags;
    player.PlayerIndex = playerIndex;
    player.Combo = 1;
    player.LockTimer = EarlyLockDelay;
    player.LockDelay = EarlyLockDelay;
    player.Phase = GamePhase::Ready;
    player.CurrentPiece = PieceType::I;
    player.PieceX = SpawnColumn;
    player.PieceY = SpawnY;

    player.StateFlags = (stateFlags & ~ClearedByInit) | StateFlags::ShowWell;
    player.Field = &Playfields[playerIndex];
    // Seeded before the deal, because the randomizer steps RandomSeed.
    player.RandomSeed = TickSeed;
    DealFirstPiece(player);
    ResetPlayfield(*player.Field);
    player.ScreenX = WellScreenX[playerIndex];
    player.ScreenY = WellScreenY;
    if (startLevel != 0) StartAtLevel(player, startLevel);
    return player;
}

}  // namespace zirk
