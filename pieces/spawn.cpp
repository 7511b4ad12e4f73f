/*
 * Defines SpawnPiece, which returns with the player record unchanged.
 */
#include "pieces/spawn.h"

#include "game/player_state.h"

namespace zirk {

void SpawnPiece(PlayerState& player) { (void)player; }

}  // namespace zirk
