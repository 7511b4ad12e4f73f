#pragma once
#include <cstdint>

#include "render/screen_buffer.h"

namespace zirk {

// The cells of the grid the page must draw again: each cell whose character or attributes
// changed since the page last took the list, once, in the order first changed. Several
// frames may run between two looks; a cell that changes and changes back is still listed.
class CellChanges {
public:
    // Lists every cell: the page has nothing drawn (a new canvas size).
    void All();
    // A new grid is presented over the old one.
    void Compare(const ScreenBuffer& before, const ScreenBuffer& after);
    const uint16_t* Cells() const { return cells_; }
    int Count() const { return count_; }
    // The page has drawn them.
    void Clear();

private:
    void Mark(int cell);

    uint16_t cells_[ScreenCellCount] = {};
    bool listed_[ScreenCellCount] = {};
    int count_ = 0;
};

}  // namespace zirk
