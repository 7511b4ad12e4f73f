/*
 * Collects the cells to redraw as a list of indexes plus one flag per cell, kept in step so that
 * no index is listed twice.
 */
#include "platform/web/cell_changes.h"

#include <cstring>

namespace zirk {

void CellChanges::Mark(int cell) {
    // This check also bounds count_ at ScreenCellCount, so cells_ cannot overflow however many
    // frames are compared.
    if (listed_[cell]) return;
    listed_[cell] = true;
    cells_[count_++] = static_cast<uint16_t>(cell);
}

void CellChanges::All() {
    for (int cell = 0; cell < ScreenCellCount; ++cell) Mark(cell);
}

void CellChanges::Compare(const ScreenBuffer& before, const ScreenBuffer& after) {
    // Row by row: most rows of most frames are the same, and a whole-row compare is quick.
    for (int row = 0; row < ScreenRows; ++row) {
        const CharInfo* a = before.Cells + row * ScreenColumns;
        const CharInfo* b = after.Cells + row * ScreenColumns;
        if (std::memcmp(a, b, sizeof(CharInfo) * ScreenColumns) == 0) continue;
        for (int column = 0; column < ScreenColumns; ++column) {
            if (a[column].Char != b[column].Char || a[column].Attributes != b[column].Attributes) {
                Mark(row * ScreenColumns + column);
            }
        }
    }
}

void CellChanges::Clear() {
    // Resets just the flags of listed cells, so the cost follows count_ rather than the grid's
    // size.
    for (int i = 0; i < count_; ++i) listed_[cells_[i]] = false;
    count_ = 0;
}

}  // namespace zirk
