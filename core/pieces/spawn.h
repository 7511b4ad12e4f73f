#pragma once

namespace zirk {

struct PlayerState;

// The handler of Spawn: the next piece comes into play, or the game tops out.
void SpawnPiece(PlayerState& player);

}  // namespace zirk
