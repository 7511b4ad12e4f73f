#include "state/playfield.h"

namespace zirk {

bool IsOccupied(const FieldCell& cell) {
    // A faded-out block still fills its cell: Hidden alone is ignored, nothing else is.
    return (cell.Flags & static_cast<uint8_t>(~CellFlags::Hidden)) != 0 || cell.Kind != 0;
}

void ResetPlayfield(Playfield& field) {
    for (int row = 0; row < PlayfieldRows; ++row) {
        for (int column = 0; column < PlayfieldColumns; ++column) {
            const bool wall = row == 0 || column == 0 || column == PlayfieldColumns - 1;
            field.At(row, column) = FieldCell{0, wall ? PieceType::Wall : PieceType::Empty, 0};
        }
    }
}

}  // namespace zirk
