#pragma once
#include <cstdint>

#include "state/player_state.h"

namespace zirk {

// Where every piece comes in, unturned: its grid's top in row 21, its left edge in column 4.
constexpr int16_t SpawnRow = 21;
constexpr int16_t SpawnColumn = 4;
constexpr int32_t SpawnY = SpawnRow * FixedOne + 0xFFFF;  // PieceY 0x15FFFF: fraction 0xFFFF

// The handler of Spawn: the next piece comes into play, or the game tops out.
void SpawnPiece(PlayerState& player);

}  // namespace zirk
