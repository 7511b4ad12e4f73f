/*
 * Gives the active piece's operations in a form that leaves the player record untouched: TryRotate
 * reports false for every rotation, and FallTo returns PieceY whatever the gravity.
 */
#include "pieces/active_piece.h"

#include "game/player_state.h"

namespace zirk {

void UpdateActivePiece(PlayerState& player) { (void)player; }
bool TryRotate(PlayerState& player, uint8_t newRotation) { (void)player; (void)newRotation; return false; }
void ShiftPiece(PlayerState& player) { (void)player; }
int32_t FallTo(const PlayerState& player, int32_t gravity) { (void)gravity; return player.PieceY; }
void ApplyGravityAndLock(PlayerState& player, int32_t gravity) { (void)player; (void)gravity; }
void StampPiece(PlayerState& player) { (void)player; }

}  // namespace zirk
