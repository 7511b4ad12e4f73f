/*
 * Tests sprite drawing from the single blit up to DrawSprite, which picks attributes and repeats
 * copies. Positions are in units of an eighth of a cell, and the blits turn them into cells, clip
 * to the 80 by 50 grid and return how many cells they wrote. The parameterised tests compare that
 * return value with the fixture's own count of touched cells, so both a wrong total and a stray
 * write show up. DrawSprite adds the flags and the colour word on top, and its repeat counts are
 * 16.16 fixed point.
 */
#include "render/sprite.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tests/support/render_fixture.h"

namespace zirk::testing {
namespace {

// Art is stored row by row, so in a sprite three wide and two high this is ABC over DEF.
const char16_t SixLetters[] = u"ABCDEF";
const Sprite ThreeByTwo = {0, 0, 3, 2, SixLetters};
const char16_t OneLetter[] = u"A";
const Sprite Dot = {0, 0, 1, 1, OneLetter};
const char16_t Spaces[] = u"    ";
const Sprite Blank = {0, 0, 2, 2, Spaces};
const char16_t Gapped[] = u"A B";
const Sprite GapSprite = {0, 0, 3, 1, Gapped};
// Frames follow one another in the array. At two cells a frame, frame 1 starts at C.
const char16_t TwoFrames[] = u"ABCD";
const Sprite TwoFrameDot = {0, 0, 2, 1, TwoFrames};
// The first two numbers shift the origin in cells: drawn at cell (1, 1), this one starts at (0,
// 0).
const Sprite Centred = {-1, -1, 3, 2, SixLetters};
const Sprite Empty = {0, 0, 5, 0, SixLetters};

// Converts cells to position units, eight to a cell.
constexpr int16_t Cells(int n) { return static_cast<int16_t>(n * 8); }

struct BlitCase {
    const char* Name;
    const Sprite* Graphic;
    bool Opaque;
    uint16_t Frame;
    int16_t X, Y;
    int Written;
    // One cell the blit must have written (ignored when nothing is written).
    int ProbeColumn, ProbeRow;
    char16_t ProbeChar;
};

// Positions round down, not towards zero: -1 falls in column -1 and is clipped, where plain
// integer division would give column 0. Clipping drops single cells, not whole sprites. At column
// 78 a sprite three wide keeps two columns of two rows, 4 cells, and its last visible cell is E at
// (79, 1). An opaque blit writes spaces and counts them; a transparent one does neither.
const BlitCase BlitCases[] = {
    {"inside", &ThreeByTwo, true, 0, Cells(5), Cells(7), 6, 7, 8, u'F'},
    {"x -8 loses the first column", &ThreeByTwo, true, 0, -8, 0, 4, 0, 0, u'B'},
    {"x -1 is column -1", &Dot, true, 0, -1, 0, 0, 0, 0, 0},
    {"x 7 is column 0", &Dot, true, 0, 7, 0, 1, 0, 0, u'A'},
    {"origin row 49, height 2", &ThreeByTwo, true, 0, 0, Cells(49), 3, 0, 49, u'A'},
    {"row -1 clips its top row", &ThreeByTwo, true, 0, 0, -8, 3, 2, 0, u'F'},
    {"right edge", &ThreeByTwo, true, 0, Cells(78), 0, 4, 79, 1, u'E'},
    {"past the right edge", &ThreeByTwo, true, 0, Cells(80), 0, 0, 0, 0, 0},
    {"past the bottom edge", &ThreeByTwo, true, 0, 0, Cells(50), 0, 0, 0, 0},
    {"far right", &Dot, true, 0, INT16_MAX, 0, 0, 0, 0, 0},
    {"far left", &Dot, true, 0, INT16_MIN, INT16_MIN, 0, 0, 0, 0},
    {"offsets move the origin", &Centred, true, 0, Cells(1), Cells(1), 6, 2, 1, u'F'},
    {"offsets clip at the corner", &Centred, true, 0, 0, 0, 2, 0, 0, u'E'},
    {"second frame", &TwoFrameDot, true, 1, Cells(10), Cells(10), 2, 11, 10, u'D'},
    {"height 0", &Empty, true, 0, 0, 0, 0, 0, 0, 0},
    {"spaces opaque", &Blank, true, 0, 0, 0, 4, 1, 1, u' '},
    {"spaces transparent", &Blank, false, 0, 0, 0, 0, 0, 0, 0},
    {"transparent skips the gap", &GapSprite, false, 0, 0, 0, 2, 2, 0, u'B'},
    {"opaque fills the gap", &GapSprite, true, 0, 0, 0, 3, 1, 0, u' '},
};

class BlitTest : public RenderTest, public ::testing::WithParamInterface<BlitCase> {};

TEST_P(BlitTest, WritesExactlyTheCellsInsideTheGrid) {
    const BlitCase& c = GetParam();
    constexpr uint16_t Attribute = 0x1E;
    const int written = c.Opaque ? BlitOpaque(Screen, *c.Graphic, c.Frame, c.X, c.Y, Attribute)
                                 : BlitTransparent(Screen, *c.Graphic, c.Frame, c.X, c.Y, Attribute);
    EXPECT_EQ(written, c.Written);
    EXPECT_EQ(TouchedCells(), c.Written);
    // With nothing written the probe fields are only filler, so they must not be looked at.
    if (c.Written > 0) {
        EXPECT_EQ(Cell(c.ProbeColumn, c.ProbeRow).Char, c.ProbeChar);
        EXPECT_EQ(Cell(c.ProbeColumn, c.ProbeRow).Attributes, Attribute);
    }
}

INSTANTIATE_TEST_SUITE_P(Clipping, BlitTest, ::testing::ValuesIn(BlitCases),
                         [](const ::testing::TestParamInfo<BlitCase>& caseInfo) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "x -8" becomes "x__8". Names must still differ after the
                             // replacement.
                             for (const char* p = caseInfo.param.Name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

struct AttributeCase {
    const char* Name;
    uint8_t Flags;
    uint16_t ColourWord;
    uint16_t Attribute;
};

// The low byte is the colour and the high byte a signed brightness that starts to matter at 6.
// Tiled with Solid moves the colour to the upper four bits and adds 0x80 when bright: colour 4
// gives 0x40 or 0xC0. Framed puts the colour in both halves and adds 8, so 7 gives 0x7F and 0
// gives 0x08. Solid alone adds 8 when bright, turning 3 into 0x0B.
const AttributeCase AttributeCases[] = {
    {"tiled solid colour 4 brightness 5", DrawFlags::Tiled | DrawFlags::Solid, ColourWord(5, 4), 0x40},
    {"tiled solid colour 4 brightness 6", DrawFlags::Tiled | DrawFlags::Solid, ColourWord(6, 4), 0xC0},
    {"tiled solid negative brightness", DrawFlags::Tiled | DrawFlags::Solid, 0x8004, 0x40},
    {"framed colour 0", DrawFlags::Framed, 0x0000, 0x08},
    {"framed colour 7", DrawFlags::Framed, 0x0007, 0x7F},
    {"framed ignores brightness", DrawFlags::Framed, ColourWord(9, 7), 0x7F},
    {"solid untiled brightened", DrawFlags::Solid, ColourWord(6, 3), 0x0B},
    {"solid untiled not brightened", DrawFlags::Solid, ColourWord(5, 3), 0x03},
    {"plain colour is the attribute", 0, ColourWord(9, 0x1F), 0x1F},
    {"tiled alone keeps the colour", DrawFlags::Tiled, ColourWord(9, 0x2E), 0x2E},
    {"framed means nothing when tiled", DrawFlags::Tiled | DrawFlags::Framed, 0x0003, 0x03},
    {"marker changes nothing", DrawFlags::Marker, 0x0007, 0x07},
};

class AttributeTest : public RenderTest, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(AttributeTest, ColourWordBecomesTheAttribute) {
    const AttributeCase& c = GetParam();
    // A repeat of 0x10000 is one copy, so the single letter lands once and the return value is 1.
    EXPECT_EQ(DrawSprite(Screen, Dot, 0, Cells(3), Cells(4), c.ColourWord, c.Flags, 0x10000, 0x10000), 1);
    EXPECT_EQ(Cell(3, 4).Char, u'A');
    EXPECT_EQ(Cell(3, 4).Attributes, c.Attribute);
}

INSTANTIATE_TEST_SUITE_P(Flags, AttributeTest, ::testing::ValuesIn(AttributeCases));

struct RepeatCase {
    uint8_t Flags;
    int32_t RepeatX, RepeatY;
    int Written;
    int LastColumn, LastRow;  // the furthest copy's last cell
};

// The fraction is cut off, so 0x1FFFF is still one copy, and a count of zero or less also draws
// once. With 3 across and 2 down there are 6 copies of 4 cells, 24 in all; the last copy starts at
// cell (4, 2) and ends at (5, 3).
const RepeatCase RepeatCases[] = {
    // Solid copies of a two-by-two block, 16 units (two cells) apart.
    {DrawFlags::Tiled | DrawFlags::Solid, 0x3800, 0x10000, 4, 1, 1},
    {DrawFlags::Tiled | DrawFlags::Solid, 0x10000, 0x10000, 4, 1, 1},
    {DrawFlags::Tiled | DrawFlags::Solid, 0x1FFFF, 0x10000, 4, 1, 1},
    {DrawFlags::Tiled | DrawFlags::Solid, 0x20000, 0x10000, 8, 3, 1},
    {DrawFlags::Tiled | DrawFlags::Solid, -0x20000, 0x10000, 4, 1, 1},
    {DrawFlags::Tiled | DrawFlags::Solid, 0x10000, 0x20000, 8, 1, 3},
    {DrawFlags::Tiled | DrawFlags::Solid, 0x30000, 0x20000, 24, 5, 3},
    // Untiled requests draw once whatever the repeats say.
    {DrawFlags::Solid, 0x30000, 0x30000, 4, 1, 1},
};

class RepeatTest : public RenderTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatTest, IntegerPartCountsCopies) {
    const RepeatCase& c = GetParam();
    // A local array is enough because DrawSprite has finished drawing when it returns.
    const char16_t letters[] = u"WXYZ";
    const Sprite block = {0, 0, 2, 2, letters};
    EXPECT_EQ(DrawSprite(Screen, block, 0, 0, 0, ColourWord(0, 2), c.Flags, c.RepeatX, c.RepeatY), c.Written);
    EXPECT_EQ(TouchedCells(), c.Written);
    EXPECT_EQ(Cell(c.LastColumn, c.LastRow).Char, u'Z');
}

INSTANTIATE_TEST_SUITE_P(Repeats, RepeatTest, ::testing::ValuesIn(RepeatCases));

TEST_F(RenderTest, TransparentTilesAreOneCellApart) {
    // Without Solid the copies are transparent and step by one cell instead of 16 units. Four
    // copies of two letters give 8 writes, and since the gaps interlock no cell is written twice.
    EXPECT_EQ(DrawSprite(Screen, GapSprite, 0, 0, 0, 0x05, DrawFlags::Tiled, 0x20000, 0x20000), 8);
    // The second copy starts one cell right and fills the first copy's gap; its own gap
    // leaves the first copy's B showing.
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(Cell(0, row).Char, u'A');
        EXPECT_EQ(Cell(1, row).Char, u'A');
        EXPECT_EQ(Cell(2, row).Char, u'B');
        EXPECT_EQ(Cell(3, row).Char, u'B');
    }
    EXPECT_EQ(TouchedCells(), 8);
}

}  // namespace
}  // namespace zirk::testing
