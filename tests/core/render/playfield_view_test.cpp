/*
 * Checks how pieces, the well and the stack become screen cells. DrawPiece and DrawWell queue
 * requests in Draws, and RunDrawQueue paints them into Screen, while DrawStack paints at once and
 * returns the number of cells written. DrawStack also advances the flash and fade of the stack, so
 * one call stands for one frame. Block colours are read back as console attributes, with the
 * colour in the upper four bits, where adding 8 makes it bright.
 */
#include "render/playfield_view.h"

#include <gtest/gtest.h>

#include "render/sprite.h"
#include "tests/support/render_fixture.h"

namespace zirk::testing {
namespace {

// The references bind to global records that SetUp refills in place, so they stay valid when a
// test calls SetUp again.
class PlayfieldViewTest : public RenderTest {
protected:
    PlayerState& player = Players[0];
    Playfield& field = Playfields[0];

    // The count is in screen cells: one block gives 4.
    int DrawPlayerStack() { return DrawStack(Screen, player, player.ScreenX, player.ScreenY); }
    // The top-left screen cell of the block of playfield cell (row, column) in player 0's well.
    static int BlockColumn(int column) { return 1 + 2 * column; }
    // Field rows count up from the floor, screen rows count down. With 8 pixels to a cell, field
    // row 1 at y 366 is screen row 45, or 47 - 2, and field column 1 at x 30 is screen column 3,
    // or 1 + 2.
    static int BlockRow(int row) { return 47 - 2 * row; }
};

TEST_F(PlayfieldViewTest, PieceInPlayDimsWithTheLockTimer) {
    // LockTimer counting down from 30: bright 30..11, normal 10, bright 9..6, normal 5..0.
    for (int t = 30; t >= -1; --t) {
        // There are two bright ranges with a single normal frame at 10 between them, seen as a
        // short blink. Brightness above 5 counts as bright.
        const bool bright = t >= 11 || (t >= 6 && t <= 9);
        player.LockTimer = static_cast<int8_t>(t);
        EXPECT_EQ(ViewBrightness(player, PieceView::PlayView) > 5, bright) << "LockTimer " << t;
    }
    const struct {
        int8_t Timer;
        int8_t Brightness;
    } exact[] = {{30, 8}, {20, 7}, {11, 6}, {10, 5}, {9, 6}, {6, 6}, {5, 5}, {1, 5}, {0, 0}, {-5, 0}};
    for (const auto& e : exact) {
        player.LockTimer = e.Timer;
        // The braces turn the int8_t into an int, which would otherwise be printed as a character.
        EXPECT_EQ(ViewBrightness(player, PieceView::PlayView), e.Brightness) << int{e.Timer};
    }
    EXPECT_EQ(ViewBrightness(player, PieceView::NextView), 9);
    EXPECT_EQ(ViewBrightness(player, PieceView::GhostView), 4);
}

TEST_F(PlayfieldViewTest, PieceBlocksAreQueuedAtTheirFieldPlaces) {
    player.CurrentPiece = PieceType::I;
    player.Rotation = 0;
    player.PieceX = 4;
    // The fraction is as large as it can be, so rounding up to row 22 would show.
    player.PieceY = 21 << 16 | 0xFFFF;  // only the integer row counts
    player.LockTimer = 30;
    DrawPiece(player, PieceView::PlayView);

    ASSERT_EQ(Draws.Count, 4);  // the I lies flat in grid row 1
    for (int j = 0; j < 4; ++j) {
        const DrawRequest& r = Draws.Entries[j];
        EXPECT_EQ(r.Graphic, &BlockSprite);
        // Grid column 0 lies on PieceX: 30 + 16 * (4 - 1) = 78. Grid row 1 is one row under
        // PieceY, so the blocks are in field row 20, at y 62.
        EXPECT_EQ(r.X, 78 + 16 * j);
        EXPECT_EQ(r.Y, 390 - 8 - 16 * 21 + 16);
        EXPECT_EQ(r.Depth, 100);
        EXPECT_EQ(r.ColourWord, ColourWord(8, 4));
        EXPECT_EQ(r.DrawFlags, DrawFlags::Tiled | DrawFlags::Solid);
        EXPECT_EQ(r.RepeatX, 0x10000);
        EXPECT_EQ(r.RepeatY, 0x10000);
        EXPECT_EQ(r.Player, nullptr);
    }
    RunDrawQueue(Screen);
    EXPECT_EQ(Cell(BlockColumn(4), BlockRow(20)).Attributes, 0xC0);  // bright red
    EXPECT_EQ(Cell(BlockColumn(7) + 1, BlockRow(20) + 1).Attributes, 0xC0);
    // Four blocks of 2 by 2 cells, and nothing else.
    EXPECT_EQ(TouchedCells(), 16);
}

TEST_F(PlayfieldViewTest, NextPieceSitsAboveTheWell) {
    player.NextPiece = PieceType::T;
    DrawPiece(player, PieceView::NextView);
    ASSERT_EQ(Draws.Count, 4);
    // At 8 pixels to a cell, (78, 22) is screen column 9, row 2. Colour 3 at brightness 9 becomes
    // 0xB0 there, 3 + 8 in the upper four bits.
    EXPECT_EQ(Draws.Entries[0].X, 78);
    EXPECT_EQ(Draws.Entries[0].Y, 6 + 16);
    EXPECT_EQ(Draws.Entries[0].ColourWord, ColourWord(9, 3));
    RunDrawQueue(Screen);
    // Screen rows 2 to 5, centred on the well.
    EXPECT_EQ(Cell(9, 2).Attributes, 0xB0);
    EXPECT_EQ(Cell(14, 3).Attributes, 0xB0);
    EXPECT_EQ(Cell(11, 5).Attributes, 0xB0);
    EXPECT_EQ(TouchedCells(), 16);
}

TEST_F(PlayfieldViewTest, GhostRestsOnTheStackUnderThePiece) {
    player.CurrentPiece = PieceType::O;
    player.Rotation = 0;
    player.PieceX = 4;
    player.PieceY = 21 << 16;
    player.LockTimer = 30;
    // This block holds the ghost one row higher. It does not reach the screen itself, because only
    // DrawPiece is called here.
    field.At(1, 5) = FieldCell{0, PieceType::J, 0};

    DrawPiece(player, PieceView::PlayView);
    DrawPiece(player, PieceView::GhostView);
    ASSERT_EQ(Draws.Count, 8);
    // Brightness 4 keeps the yellow dark, 0x60 against the 0xE0 of the piece in play.
    EXPECT_EQ(Draws.Entries[4].ColourWord, ColourWord(4, 6));
    RunDrawQueue(Screen);
    // The O fills grid columns 1, 2 of rows 1, 2: the ghost's lower row rests on row 2.
    EXPECT_EQ(Cell(BlockColumn(5), BlockRow(2)).Attributes, 0x60);
    EXPECT_EQ(Cell(BlockColumn(6), BlockRow(3)).Attributes, 0x60);
    EXPECT_TRUE(Untouched(BlockColumn(5), BlockRow(4)));
    EXPECT_EQ(Cell(BlockColumn(5), BlockRow(20)).Attributes, 0xE0);  // bright yellow, in play

    // Resting: both views in the same place, and the piece in play is seen.
    ClearToBackground(Screen);
    // PieceY 4 puts the blocks in rows 3 and 2. The ghost is queued last, yet the piece's colour
    // must win, so the order of queueing does not decide. The count of 16 also relies on
    // RunDrawQueue having emptied the queue, or the blocks from the higher place would be painted
    // again.
    player.PieceY = 4 << 16;
    DrawPiece(player, PieceView::PlayView);
    DrawPiece(player, PieceView::GhostView);
    RunDrawQueue(Screen);
    EXPECT_EQ(Cell(BlockColumn(5), BlockRow(2)).Attributes, 0xE0);
    EXPECT_EQ(Cell(BlockColumn(6), BlockRow(3)).Attributes, 0xE0);
    EXPECT_EQ(TouchedCells(), 16);
}

TEST_F(PlayfieldViewTest, WellIsBackgroundThenBlocksThenFrame) {
    field.At(1, 1) = FieldCell{0, PieceType::S, 0};
    // Row 21 is one above the 20 visible rows.
    field.At(21, 10) = FieldCell{0, PieceType::Z, 0};
    DrawWell(player);
    DrawWell(Players[1]);
    // Three requests for each well.
    EXPECT_EQ(Draws.Count, 6);
    RunDrawQueue(Screen);

    // The second well lies 320 pixels, or 40 cells, to the right.
    for (int offset : {0, 40}) {
        EXPECT_EQ(Cell(offset + 2, 6).Char, u'╔');
        EXPECT_EQ(Cell(offset + 2, 6).Attributes, 0x7F);
        EXPECT_EQ(Cell(offset + 23, 47).Char, u'╝');
        EXPECT_EQ(Cell(offset + 2, 30).Char, u'║');
        // The frame goes on last and its inside is spaces, so background and blocks can be seen
        // only because those spaces are not painted.
        EXPECT_EQ(Cell(offset + 22, 7).Char, u'░');
        EXPECT_EQ(Cell(offset + 3, 44).Attributes, 0x08);
        EXPECT_TRUE(Untouched(offset + 1, 6));
        EXPECT_TRUE(Untouched(offset + 24, 47));
        EXPECT_TRUE(Untouched(offset + 2, 48));
    }
    EXPECT_EQ(Cell(3, 45).Char, u' ');
    EXPECT_EQ(Cell(4, 46).Attributes, 0x50);  // S magenta over the background
    // Row 21 sits above the interior: its lower half is under the frame's top border.
    EXPECT_EQ(Cell(21, 5).Attributes, 0x20);
    EXPECT_EQ(Cell(22, 5).Attributes, 0x20);
    EXPECT_EQ(Cell(21, 6).Char, u'═');
    // Player 1's well is empty: frame and background only.
    EXPECT_EQ(Cell(43, 45).Char, u'░');
    // Two frames of 22 by 42 cells, and the two cells of row 21 that stick out above the first
    // one.
    EXPECT_EQ(TouchedCells(), 2 * 22 * 42 + 2);
}

TEST_F(PlayfieldViewTest, LockedBlockFlashesFadesAndHides) {
    // As a lock leaves it: two flash frames to go, 300 frames of fade.
    field.At(1, 1) = FieldCell{CellFlags::Fading, static_cast<uint8_t>(PieceType::I + CellKind::JustLocked), 300};
    FieldCell& cell = field.At(1, 1);
    // Runs one frame of the stack and returns the attribute of the block, or 0xFFFF when nothing
    // was drawn.
    auto drawn = [&] {
        ClearToBackground(Screen);
        const int written = DrawPlayerStack();
        EXPECT_EQ(written, Untouched(3, 45) ? 0 : 4);
        return Untouched(3, 45) ? uint16_t{0xFFFF} : Cell(3, 45).Attributes;
    };
    // Flash frames are white and hold the fade timer.
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(drawn(), 0xF0) << frame;
        EXPECT_EQ(cell.FadeTimer, 300);
    }
    EXPECT_EQ(cell.Kind & CellKind::LockFlash, 0);
    // The timer falls before the block is drawn, so 300 gives 299 coloured frames, at 299 down to
    // 1.
    for (int frame = 0; frame < 299; ++frame) {
        EXPECT_EQ(drawn(), 0x40) << frame;
        EXPECT_EQ(cell.FadeTimer, 299 - frame);
    }
    // This draw brings the timer to 0 and shows nothing. Hidden is set only by the next one, which
    // finds the timer already at 0.
    EXPECT_EQ(drawn(), 0xFFFF);
    EXPECT_EQ(cell.FadeTimer, 0);
    EXPECT_EQ(cell.Flags & CellFlags::Hidden, 0);
    EXPECT_EQ(drawn(), 0xFFFF);
    EXPECT_NE(cell.Flags & CellFlags::Hidden, 0);
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(drawn(), 0xFFFF);
}

TEST_F(PlayfieldViewTest, StackCellsByState) {
    // In these cases a flash count left over without LockFlash changes nothing. A fading block
    // counts down even while hidden, but an empty cell does not. A cell with LockFlash set keeps
    // its timer for that frame, and at timer 0 it loses the bit without being drawn.
    const struct {
        const char* Name;
        FieldCell Before;
        bool Drawn;
        uint16_t Attribute;
        FieldCell After;
    } cases[] = {
        // A collapse cleared the flash: coloured at once, the fade carries on.
        {"flash cleared", {CellFlags::Fading, PieceType::L | CellKind::FlashCountOne, 120}, true, 0x40,
         {CellFlags::Fading, PieceType::L | CellKind::FlashCountOne, 119}},
        {"not fading", {0, PieceType::J, 0}, true, 0x10, {0, PieceType::J, 0}},
        {"hidden", {CellFlags::Hidden, PieceType::T, 0}, false, 0, {CellFlags::Hidden, PieceType::T, 0}},
        {"hidden while fading", {CellFlags::Fading | CellFlags::Hidden, PieceType::O, 50}, false, 0,
         {CellFlags::Fading | CellFlags::Hidden, PieceType::O, 49}},
        {"last flash", {CellFlags::Fading, PieceType::Z | CellKind::LockFlash | CellKind::FlashCountOne, 0},
         false, 0, {CellFlags::Fading, PieceType::Z | CellKind::FlashCountOne, 0}},
        // A flash with no count left ends rather than borrowing from the flash bit.
        {"flash without a count", {CellFlags::Fading, PieceType::T | CellKind::LockFlash, 9}, true, 0xF0,
         {CellFlags::Fading, PieceType::T, 9}},
        {"empty with a timer", {CellFlags::Fading, PieceType::Empty, 7}, false, 0,
         {CellFlags::Fading, PieceType::Empty, 7}},
    };
    for (const auto& c : cases) {
        // Drawing changes the cells and leaves blocks on the screen, so each case needs a full
        // reset.
        SetUp();
        field.At(10, 4) = c.Before;
        EXPECT_EQ(DrawPlayerStack(), c.Drawn ? 4 : 0) << c.Name;
        if (c.Drawn) {
            EXPECT_EQ(Cell(BlockColumn(4), BlockRow(10)).Attributes, c.Attribute) << c.Name;
        }
        const FieldCell& after = field.At(10, 4);
        EXPECT_EQ(after.Flags, c.After.Flags) << c.Name;
        EXPECT_EQ(after.Kind, c.After.Kind) << c.Name;
        EXPECT_EQ(after.FadeTimer, c.After.FadeTimer) << c.Name;
    }
}

TEST_F(PlayfieldViewTest, NoPieceNoBlocks) {
    player.CurrentPiece = PieceType::Empty;  // nothing dealt: there is no shape to look up
    // This value is no piece either and must be turned away in the same way; its colour is 0.
    player.NextPiece = 0x0F;
    DrawPiece(player, PieceView::PlayView);
    DrawPiece(player, PieceView::NextView);
    DrawPiece(player, PieceView::GhostView);
    EXPECT_EQ(Draws.Count, 0);
    EXPECT_EQ(BlockColour(0x0F), 0);
    EXPECT_EQ(BlockColour(PieceType::L), 4);
}

TEST_F(PlayfieldViewTest, WallsAreNeverDrawn) {
    // The fixture's walls are the only filled cells here, so a count of 0 means they were skipped.
    EXPECT_EQ(DrawPlayerStack(), 0);
    EXPECT_EQ(TouchedCells(), 0);
}

}  // namespace
}  // namespace zirk::testing
