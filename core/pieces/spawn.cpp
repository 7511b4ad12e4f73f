/*
 * Turns the preview piece into the current one, draws a new preview, applies a turn held at entry,
 * then either ends the game or drops the piece and enters Active. NextPiece must be taken before
 * the redraw replaces it.
 */
#include "pieces/spawn.h"

#include "state/delays.h"
#include "state/game_records.h"
#include "state/input_state.h"
#include "state/player_state.h"
#include "pieces/active_piece.h"
#include "pieces/collision.h"
#include "pieces/randomizer.h"

namespace zirk {

void SpawnPiece(PlayerState& player) {
    if (player.Level > LevelCap) {
        player.Level = LevelCap;
    }
    player.CurrentPiece = player.NextPiece;
    DrawNextPiece(player);
    player.Rotation = 0;
    player.PieceX = SpawnColumn;
    player.PieceY = SpawnY;

    const uint8_t held = Input.Held[player.PlayerIndex];
    if (held & KeyBits::Rotation) {
        // A or D wins over S if both are held.
        const uint8_t wanted = (held & (KeyBits::A | KeyBits::D)) ? 1 : 3;
        ++player.RotationCount;  // counted even when the turn is refused
        if (!PieceCollides(player, SpawnRow, SpawnColumn, wanted)) {
            player.Rotation = wanted;
        }
    }

    if (PieceCollides(player, SpawnRow, SpawnColumn, player.Rotation)) {
        StampPiece(player);
        player.StateFlags &= ~(StateFlags::ShowPiece | StateFlags::ShowGhost);
        player.StateFlags |= StateFlags::GameOver;
        return;
    }

    // The piece falls up to 20 rows in its spawn frame already.
    player.PieceY = FallTo(player, TwentyG);
    EnterActive(player);
}

}  // namespace zirk
