/*
 * Checks the sprites as plain data, with no drawing: sizes, offsets, texts and the frames of the
 * firework burst. Row and Frame cut pieces out of a sprite's flat character array, and the tests
 * compare them with strings written here or with each other. For the burst this covers some whole
 * frames, the repeats between neighbouring frames and the set of characters in use.
 */
#include "render/sprite.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zirk::testing {
namespace {

// Frames follow one another, each stored row by row: in an 8 by 8 sprite, row 2 of frame 7 starts
// at (7 * 8 + 2) * 8 = 464. Nothing checks the range, so the frame and row must exist.
std::u16string Row(const Sprite& sprite, int frame, int row) {
    const char16_t* start = sprite.Data + (frame * sprite.Height + row) * sprite.Width;
    return std::u16string(start, sprite.Width);
}

std::u16string Frame(const Sprite& sprite, int frame) {
    return std::u16string(sprite.Data + frame * sprite.Width * sprite.Height, sprite.Width * sprite.Height);
}

TEST(Sprites, ShapesAndOffsets) {
    struct Expected {
        const Sprite* Graphic;
        int16_t XOffset, YOffset;
        uint16_t Width, Height;
    };
    // Offsets lead from the anchor cell to the top left corner. The well frame covers rows -42 to
    // -1 and columns -11 to 10; the background fits one cell inside it, rows -41 to -2 and columns
    // -10 to 9.
    const Expected table[] = {
        {&WellFrame, -11, -42, 22, 42},
        {&WellBackground, -10, -41, 20, 40},
        {&BlockSprite, 0, 0, 2, 2},
        {&ReadySprite, -5, 0, 9, 1},
        {&GoSprite, -2, 0, 3, 1},
        {&BravoSprite, -3, 0, 6, 1},
        {&FireworkSprite, -4, -4, 8, 8},
    };
    for (const Expected& e : table) {
        EXPECT_EQ(e.Graphic->XOffset, e.XOffset);
        EXPECT_EQ(e.Graphic->YOffset, e.YOffset);
        EXPECT_EQ(e.Graphic->Width, e.Width);
        EXPECT_EQ(e.Graphic->Height, e.Height);
    }
}

TEST(Sprites, TextAndFill) {
    EXPECT_EQ(Frame(ReadySprite, 0), u"R E A D Y");
    EXPECT_EQ(Frame(GoSprite, 0), u"G O");
    EXPECT_EQ(Frame(BravoSprite, 0), u"BRAVO!");
    // A block is four spaces, so only its background colour can show.
    EXPECT_EQ(Frame(BlockSprite, 0), u"    ");
    EXPECT_EQ(Frame(WellBackground, 0), std::u16string(800, u'░'));
}

TEST(Sprites, WellFrameIsADoubleLineBox) {
    const std::u16string across(20, u'═');
    EXPECT_EQ(Row(WellFrame, 0, 0), u"╔" + across + u"╗");
    // The inside must stay spaces, as anything else would cover the blocks in the well.
    for (int row = 1; row <= 40; ++row) EXPECT_EQ(Row(WellFrame, 0, row), u"║" + std::u16string(20, u' ') + u"║");
    EXPECT_EQ(Row(WellFrame, 0, 41), u"╚" + across + u"╝");
}

// Frames typed out from the letter table of the burst, by hand, in the characters shown.
TEST(FireworkSprite, FramesMatchTheLetterTable) {
    const std::u16string blank(8, u' ');
    const struct {
        int Frame;
        std::u16string Rows[8];
    } frames[] = {
        {0, {blank, blank, blank, u"   ·    ", blank, blank, blank, blank}},
        {7, {blank, blank, u"  ··•   ", u" ·•○·   ", u"  ·•    ", blank, blank, blank}},
        {18, {blank, u"  ☼¤¤○  ", u"○¤***¤☼ ", u"¤**·*☼¤○", u"☼¤*X¤☼¤○", u"☼☼¤¤☼☼☼•", u" ○☼☼○•  ", blank}},
        {27, {blank, u"  •··*  ", u"*·   ·• ", u"X   X•·*", u"••  ·• *", u"•• ·•••*", u" *••**  ", blank}},
        {31, {blank, u"     ·  ", u"·       ", u"       ·", blank, u"       ·", u"     ·  ", blank}},
    };
    // Rows are compared one at a time so that a failure names the row.
    for (const auto& expected : frames) {
        for (int row = 0; row < 8; ++row) {
            EXPECT_EQ(Row(FireworkSprite, expected.Frame, row), expected.Rows[row])
                << "frame " << expected.Frame << " row " << row;
        }
    }
}

TEST(FireworkSprite, SharedRowsAreRepeatedFrames) {
    // The first 16 frames come in equal pairs, so each picture lasts two frames. From 16 on, each
    // frame differs from the one before.
    for (int frame = 0; frame < 16; frame += 2) {
        EXPECT_EQ(Frame(FireworkSprite, frame), Frame(FireworkSprite, frame + 1)) << frame;
        if (frame > 0) {
            EXPECT_NE(Frame(FireworkSprite, frame), Frame(FireworkSprite, frame - 1)) << frame;
        }
    }
    for (int frame = 16; frame < FireworkFrames; ++frame) {
        EXPECT_NE(Frame(FireworkSprite, frame), Frame(FireworkSprite, frame - 1)) << frame;
    }

    // 16 and 17 differ in one cell only: the middle dot at the end of row 5.
    const std::u16string sixteen = Frame(FireworkSprite, 16);
    const std::u16string seventeen = Frame(FireworkSprite, 17);
    int differing = 0;
    // Each comparison adds 0 or 1, so the sum counts the cells that differ.
    for (std::size_t i = 0; i < sixteen.size(); ++i) differing += sixteen[i] != seventeen[i];
    EXPECT_EQ(differing, 1);
    EXPECT_EQ(seventeen[5 * 8 + 7], u'·');
}

TEST(FireworkSprite, UsesOnlyTheEightSigns) {
    const std::set<char16_t> allowed = {u' ', u'·', u'•', u'○', u'☼', u'*', u'X', u'¤'};
    std::set<char16_t> used;
    for (int frame = 0; frame < FireworkFrames; ++frame) {
        for (char16_t unit : Frame(FireworkSprite, frame)) used.insert(unit);
        // The outer rows of every frame stay empty.
        EXPECT_EQ(Row(FireworkSprite, frame, 0), std::u16string(8, u' '));
        EXPECT_EQ(Row(FireworkSprite, frame, 7), std::u16string(8, u' '));
    }
    // Equality works in both directions: no other character appears, and each of the eight is used
    // somewhere.
    EXPECT_EQ(used, allowed);
}

}  // namespace
}  // namespace zirk::testing
