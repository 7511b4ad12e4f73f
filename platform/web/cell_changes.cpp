#include "platform/web/cell_changes.h"

namespace zirk {

void CellChanges::Mark(int cell) {
    if (listed_[cell]) return;
    listed_[cell] = true;
    cells_[count_++] = static_cast<uint16_t>(cell);
}

void CellChanges::All() {
    for (int cell = 0; cell < ScreenCellCount; ++cell) Mark(cell);
}

void CellChanges::Compare(const ScreenBuffer& before, const ScreenBuffer& after) {
    for (int cell = 0; cell < ScreenCellCount; ++cell) {
        const CharInfo& a = before.Cells[cell];
        const CharInfo& b = after.Cells[cell];
        if (a.Char != b.Char || a.Attributes != b.Attributes) Mark(cell);
    }
}

void CellChanges::Clear() {
    for (int i = 0; i < count_; ++i) listed_[cells_[i]] = false;
    count_ = 0;
}

}  // namespace zirk
