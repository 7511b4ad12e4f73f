#pragma once
#include <cstdint>

namespace zirk {

// Bit (row * 4 + column) of an entry is set when that cell of the 4 by 4 grid is occupied;
// row 0 is the top. Indexed by [type - 2][rotation]; rotation + 1 is a quarter turn
// counter-clockwise.
extern const uint16_t PieceShapes[7][4];

// type 2..8, rotation, row and column 0..3.
bool ShapeCell(uint8_t type, uint8_t rotation, int row, int column);

}  // namespace zirk
