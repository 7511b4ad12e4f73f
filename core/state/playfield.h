#pragma once
#include <cstdint>

namespace zirk {

// Block kinds; the piece types 2..8 double as the kinds of the blocks they leave.
namespace PieceType {
constexpr uint8_t Empty = 0;
constexpr uint8_t Wall = 1;
constexpr uint8_t I = 2;
constexpr uint8_t Z = 3;
constexpr uint8_t S = 4;
constexpr uint8_t J = 5;
constexpr uint8_t L = 6;
constexpr uint8_t O = 7;
constexpr uint8_t T = 8;
}  // namespace PieceType

namespace CellFlags {
constexpr uint8_t Fading = 0x10;  // FadeTimer runs
constexpr uint8_t Hidden = 0x40;  // faded out: not drawn, still fills its cell
}  // namespace CellFlags

namespace CellKind {
constexpr uint8_t KindMask = 0x0F;
constexpr uint8_t FlashCountMask = 0x70;  // flash frames left, bits 4..6
constexpr uint8_t FlashCountOne = 0x10;
constexpr uint8_t LockFlash = 0x80;
constexpr uint8_t JustLocked = 0xA0;      // LockFlash with 2 flash frames left
}  // namespace CellKind

struct FieldCell {
    uint8_t Flags;
    uint8_t Kind;
    uint16_t FadeTimer;
};

constexpr int PlayfieldRows = 22;     // row 0 the floor, 1..20 visible, 21 open above
constexpr int PlayfieldColumns = 12;  // columns 0 and 11 the walls

// Cells row by row from the floor up: cell (r, c) is entry r * 12 + c.
struct Playfield {
    FieldCell Cells[PlayfieldRows * PlayfieldColumns];

    FieldCell& At(int row, int column) { return Cells[row * PlayfieldColumns + column]; }
    const FieldCell& At(int row, int column) const { return Cells[row * PlayfieldColumns + column]; }
};

extern Playfield Playfields[2];

// Walls, placed blocks and faded-out blocks are occupied; an all-zero cell is not.
bool IsOccupied(const FieldCell& cell);
// Floor and both side walls become Wall cells, every other cell all zero.
void ResetPlayfield(Playfield& field);

}  // namespace zirk
