/*
 * Puts the global drawing, effect, player and playfield records into a known state before each
 * test, and reads the screen back cell by cell. SetUp builds everything from fresh values, so a
 * test may call it again between cases. The reading helpers compare cells with the background that
 * SetUp paints last.
 */
#pragma once
#include <gtest/gtest.h>

#include "state/player_state.h"
#include "state/run_counters.h"
#include "state/playfield.h"
#include "render/actors.h"
#include "render/draw_queue.h"
#include "render/screen_buffer.h"

namespace zirk::test {

// Zeroed drawing and effect records, two players with their wells in place and
// empty playfields walled in, and a screen cleared to the background.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Draws = DrawQueue{};
        Actors = ActorTable{};
        EffectRandomState = 0;
        FrameCounter = 0;
        for (int index = 0; index < 2; ++index) {
            Playfield& field = Playfields[index];
            field = Playfield{};
            for (int r = 0; r < PlayfieldRows; ++r) {
                for (int c = 0; c < PlayfieldColumns; ++c) {
                    // Row 0 is the floor and the outer columns are the sides; the top stays open.
                    if (r == 0 || c == 0 || c == PlayfieldColumns - 1) field.At(r, c).Kind = PieceType::Wall;
                }
            }
            PlayerState& player = Players[index];
            // The wipe comes first, or the field pointer and sizes set below would be lost.
            player = PlayerState{};
            player.Field = &field;
            player.VisibleRows = 20;
            player.FieldWidth = 10;
            player.FieldRows = PlayfieldRows;
            player.FieldColumns = PlayfieldColumns;
            player.PlayerIndex = static_cast<uint8_t>(index);
            // The middle of the well in pixels: ten columns of 16 begin at 110 - 80 = 30.
            player.ScreenX = index == 0 ? 110 : 430;
            player.ScreenY = 390;
        }
        ClearToBackground(Screen);
    }

    // There is no range check, so column and row must lie on the screen.
    const CharInfo& Cell(int column, int row) const { return Screen.Cells[row * ScreenColumns + column]; }
    // A cell painted exactly like the background also counts as untouched.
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

}  // namespace zirk::test
