/*
 * Defines a zero-filled shape table; ShapeCell returns false without reading it.
 */
#include "pieces/shapes.h"

namespace zirk {

const uint16_t PieceShapes[7][4] = {};

bool ShapeCell(uint8_t type, uint8_t rotation, int row, int column) {
    (void)type; (void)rotation; (void)row; (void)column;
    return false;
}

}  // namespace zirk
