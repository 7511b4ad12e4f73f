/*
 * Pins down the shape table and the collision test built on it. A shape is a four-by-four mask
 * whose top row sits at the piece's row and whose left column sits at the piece's column, so shape
 * row r and column c land on field row minus r and field column plus c. Collision then asks only
 * about the cells the shape fills, which is why a piece's column may be negative.
 */
#include <string>

#include "tests/support/game_fixture.h"
#include "pieces/collision.h"
#include "pieces/shapes.h"

namespace zirk::testing {
namespace {

// Renders one rotation as four rows from the top, separated by slashes, so a wrong bit shows up as
// a readable picture.
std::string Picture(uint8_t type, uint8_t rotation) {
    std::string rows;
    for (int row = 0; row < 4; ++row) {
        if (row) rows += '/';
        for (int column = 0; column < 4; ++column) rows += ShapeCell(type, rotation, row, column) ? 'X' : '.';
    }
    return rows;
}

TEST(PieceShapes, EveryShapeHasFourBlocksTopRowFirst) {
    for (uint8_t type = PieceType::I; type <= PieceType::T; ++type) {
        for (uint8_t rotation = 0; rotation < 4; ++rotation) {
            // Piece types start at 2, hence the index type - 2; each set bit is one block.
            EXPECT_EQ(__builtin_popcount(PieceShapes[type - 2][rotation]), 4) << int(type) << "/" << int(rotation);
        }
    }
    EXPECT_EQ(Picture(PieceType::L, 0), "..../XXX./X.../....");
    EXPECT_EQ(Picture(PieceType::L, 3), "XX../.X../.X../....");
    EXPECT_EQ(Picture(PieceType::J, 1), ".XX./.X../.X../....");
    EXPECT_EQ(Picture(PieceType::S, 1), "X.../XX../.X../....");
    EXPECT_EQ(Picture(PieceType::I, 3), "..X./..X./..X./..X.");
    EXPECT_EQ(Picture(PieceType::T, 2), "..../.X../XXX./....");
}

using CollisionTest = GameTest;

TEST_F(CollisionTest, WallsAndFloorBlockOnlyOccupiedCells) {
    struct Case {
        uint8_t type, rotation;
        int16_t row, column;
        bool collides;
    };
    const Case cases[] = {
        {PieceType::I, 1, 10, -1, false},  // vertical I in well column 1
        {PieceType::I, 1, 10, -2, true},
        {PieceType::I, 1, 10, 8, false},   // well column 10
        {PieceType::I, 1, 10, 9, true},
        {PieceType::S, 1, 10, 9, false},   // vertical S in well columns 9 and 10
        {PieceType::S, 1, 10, 10, true},
        {PieceType::O, 0, 10, 0, false},
        {PieceType::O, 0, 10, -1, true},
        {PieceType::O, 0, 10, 8, false},
        {PieceType::O, 0, 10, 9, true},
        {PieceType::I, 0, 2, 1, false},    // flat I on the floor
        {PieceType::I, 0, 1, 1, true},
        {PieceType::T, 0, 3, 4, false},    // T on the floor
        {PieceType::T, 0, 2, 4, true},
        {PieceType::I, 1, 21, 10, true},   // beyond the right wall, top row
        {PieceType::I, 1, 24, 10, true},   // only its lowest block is inside, in row 21
        {PieceType::I, 1, 25, 10, false},  // wholly above the grid
        {PieceType::I, 1, 2, 4, true},     // reaches below the floor into it
    };
    for (const Case& c : cases) {
        // Only the type is read from the player here; row, column and rotation are the candidate
        // position passed in.
        P().CurrentPiece = c.type;
        EXPECT_EQ(PieceCollides(P(), c.row, c.column, c.rotation), c.collides)
            << int(c.type) << " r" << int(c.rotation) << " at " << c.row << "," << c.column;
    }
}

TEST_F(CollisionTest, AnyCellWithABlockOrFlagsOtherThanHiddenIsOccupied) {
    // The fields are flags, kind and fade timer. The timer has no say: 300 alone still counts as
    // empty.
    EXPECT_FALSE(IsOccupied(FieldCell{0, 0, 0}));
    EXPECT_FALSE(IsOccupied(FieldCell{CellFlags::Hidden, 0, 0}));
    EXPECT_FALSE(IsOccupied(FieldCell{0, 0, 300}));
    EXPECT_TRUE(IsOccupied(FieldCell{CellFlags::Fading, 0, 0}));
    EXPECT_TRUE(IsOccupied(FieldCell{0x01, 0, 0}));
    EXPECT_TRUE(IsOccupied(FieldCell{0, CellKind::LockFlash, 0}));
    EXPECT_TRUE(IsOccupied(FieldCell{CellFlags::Fading | CellFlags::Hidden, PieceType::T, 0}));

    P().CurrentPiece = PieceType::O;
    Playfields[0].At(5, 5) = FieldCell{CellFlags::Fading | CellFlags::Hidden, PieceType::Z, 0};  // faded out
    // The O fills shape columns 1 and 2 in shape rows 1 and 2, so at row 6, column 4 it covers (5,
    // 5). One column further right it covers columns 6 and 7 and misses.
    EXPECT_TRUE(PieceCollides(P(), 6, 4, 0));
    EXPECT_FALSE(PieceCollides(P(), 6, 5, 0));
}

}  // namespace
}  // namespace zirk::testing
