/*
 * Checks the four-by-four shape grid against the field, counting field rows downward from the
 * grid's top. Cells above or below the field, or left of column 0, never collide, so a floor or
 * left wall stops a piece only through occupied cells.
 */
#include "pieces/collision.h"

#include "state/player_state.h"
#include "state/playfield.h"
#include "pieces/shapes.h"

namespace zirk {

bool PieceCollides(const PlayerState& player, int16_t row, int16_t column, uint8_t rotation) {
    for (int k = 0; k < 4; ++k) {
        const int fieldRow = row - k;
        if (fieldRow < 0 || fieldRow >= player.FieldRows) {
            continue;
        }
        for (int j = 0; j < 4; ++j) {
            if (!ShapeCell(player.CurrentPiece, rotation, k, j)) {
                continue;
            }
            const int fieldColumn = column + j;
            if (fieldColumn < 0) {
                continue;
            }
            if (fieldColumn >= player.FieldColumns || IsOccupied(player.Field->At(fieldRow, fieldColumn))) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace zirk
