#pragma once
#include <cstdint>

namespace zirk {

struct PlayerState;

// Whether the player's CurrentPiece, its grid's top row at field row `row` and left
// column at field column `column`, turned to `rotation`, overlaps an occupied cell or
// lies beyond the right wall.
bool PieceCollides(const PlayerState& player, int16_t row, int16_t column, uint8_t rotation);

}  // namespace zirk
