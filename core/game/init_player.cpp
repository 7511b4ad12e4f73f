#include "game/init_player.h"

#include "state/delays.h"
#include "state/run_counters.h"
#include "state/playfield.h"
#include "pieces/randomizer.h"
#include "pieces/spawn.h"

namespace zirk {

namespace {

constexpr int16_t WellScreenX[] = {110, 430};
static_assert(sizeof(WellScreenX) / sizeof(WellScreenX[0]) == sizeof(Players) / sizeof(Players[0]),
              "WellScreenX needs one well position per player");
constexpr int16_t WellScreenY = 390;
constexpr uint32_t ClearedByInit = StateFlags::GameOver | StateFlags::ShowPiece | StateFlags::ShowNext;

}  // namespace

PlayerState InitPlayer(uint8_t playerIndex, uint16_t modeFlags, uint32_t stateFlags) {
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
    player.RandomSeed = TickSeed;
    DealFirstPiece(player);
    ResetPlayfield(*player.Field);
    player.ScreenX = WellScreenX[playerIndex];
    player.ScreenY = WellScreenY;
    return player;
}

}  // namespace zirk
