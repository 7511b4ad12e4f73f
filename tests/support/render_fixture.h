#pragma once
#include "render/actors.h"
#include "render/draw_queue.h"
#include "render/screen_buffer.h"
#include "tests/support/state_fixture.h"

namespace zirk::testing {

// Two players with their empty walled wells in place, and a screen of the test's own cleared to the background.
class RenderTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        SetUpWell(0);
        SetUpWell(1);
        ClearToBackground(Screen);
    }
    const CharInfo& Cell(int column, int row) const { return Screen.Cells[row * ScreenColumns + column]; }
    bool Untouched(int column, int row) const {
        const CharInfo& cell = Cell(column, row);
        return cell.Char == BackgroundCell.Char && cell.Attributes == BackgroundCell.Attributes;
    }
    int TouchedCells() const {
        int touched = 0;
        for (int r = 0; r < ScreenRows; ++r)
            for (int c = 0; c < ScreenColumns; ++c) touched += Untouched(c, r) ? 0 : 1;
        return touched;
    }

    ScreenBuffer Screen;
};

}  // namespace zirk::testing
