/*
 * Leaves the player record unchanged in all three functions; NextRandom returns 0 each call.
 */
#include "pieces/randomizer.h"

#include "game/player_state.h"

namespace zirk {

uint8_t NextRandom(PlayerState& player) { (void)player; return 0; }
void DealFirstPiece(PlayerState& player) { (void)player; }
void DrawNextPiece(PlayerState& player) { (void)player; }

}  // namespace zirk
