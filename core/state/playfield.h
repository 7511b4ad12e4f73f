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
constexpr uint8_t Fading = 0x10;  // FadeTimer runs; StampPiece sets it in Invisible mode
constexpr uint8_t Hidden = 0x40;  // faded out: not drawn, still fills its cell; DrawStack sets it
}  // namespace CellFlags

namespace CellKind {
constexpr uint8_t KindMask = 0x0F;
// Clearing LockFlash leaves the flash count behind (1 once DrawStack has drawn the last
// flash), so the kind is always read through KindMask.
constexpr uint8_t FlashCountMask = 0x70;  // flash frames left, bits 4..6
constexpr uint8_t FlashCountOne = 0x10;
constexpr uint8_t LockFlash = 0x80;       // drawn white while set
constexpr uint8_t JustLocked = 0xA0;      // LockFlash with 2 flash frames left
}  // namespace CellKind

// One cell of a Playfield. Written by ResetPlayfield (walls and empty cells), StampPiece (at
// the lock and at the top-out), EraseRows and DropRowsOnto (the line clear), and aged by
// DrawStack each time the draw queue draws the well: its flash and fade timers count
// drawings of the well (one a frame for both players), not phase frames.
struct FieldCell {
    uint8_t Flags;  // CellFlags; no other bits are ever set
    uint8_t Kind;   // CellKind: block kind in bits 0..3, flash state in bits 4..7
    // Drawings left before a Fading block is hidden: 300 from StampPiece, lowered by 1 by
    // DrawStack on each drawing after the flash; at 0 the block is no longer drawn and the
    // next drawing gives it Hidden. EraseRows clears Flags and Kind but leaves this count, so
    // an empty cell need not be all zero; nothing reads it without Fading.
    uint16_t FadeTimer;
};

constexpr int PlayfieldRows = 22;     // row 0 the floor, 1..20 visible, 21 open above
constexpr int PlayfieldColumns = 12;  // columns 0 and 11 the walls

// Cells row by row from the floor up: cell (r, c) is entry r * 12 + c.
// Two records, Playfields[0] and [1] (game_records.h), one per player index, each reached
// through its player's PlayerState::Field. Reset by InitPlayer (ResetPlayfield); changed only
// by that player's Lock and LineClear phases and the top-out, and by DrawStack's ageing.
// Zeroed by ResetGameGlobals.
struct Playfield {
    FieldCell Cells[PlayfieldRows * PlayfieldColumns];

    FieldCell& At(int row, int column) { return Cells[row * PlayfieldColumns + column]; }
    const FieldCell& At(int row, int column) const { return Cells[row * PlayfieldColumns + column]; }
};

// Walls, placed blocks and faded-out blocks are occupied; an all-zero cell is not.
bool IsOccupied(const FieldCell& cell);
// Floor and both side walls become Wall cells, every other cell all zero.
void ResetPlayfield(Playfield& field);

}  // namespace zirk
