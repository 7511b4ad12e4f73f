/*
 * Reads one cell of a piece's 16-bit mask, wrapping rotation modulo 4.
 */
#include "pieces/shapes.h"

namespace zirk {

bool ShapeCell(uint8_t type, uint8_t rotation, int row, int column) {
    return (PieceShapes[type - 2][rotation & 3] >> (row * 4 + column)) & 1u;
}

}  // namespace zirk
