/*
 * Exercises turning a piece at two levels. TryRotate is called directly to see whether a rotation
 * fits and which column it ends in, while UpdateActivePiece is driven with keys to see which turn
 * is tried first and what gets counted. TryRotate changes the column itself but leaves Rotation to
 * its caller.
 */
#include "tests/support/game_fixture.h"
#include "pieces/active_piece.h"

namespace zirk::testing {
namespace {

using RotationTest = GameTest;

struct RotateCase {
    const char* name;
    uint8_t type, rotation;
    int16_t column;
    int row;
    int blockRow, blockColumn;  // -1: none
    uint8_t newRotation;
    bool fits;
    int16_t columnAfter;
};

TEST_F(RotationTest, KicksOneColumnOnlyWhenTheFirstBlockedCellIsOffTheMiddle) {
    const RotateCase cases[] = {
        {"vertical I at the right wall", PieceType::I, 1, 8, 4, -1, -1, 2, false, 8},
        {"vertical I at the left wall", PieceType::I, 1, -1, 4, -1, -1, 2, false, -1},
        {"vertical I one in from the right", PieceType::I, 1, 7, 4, -1, -1, 2, true, 7},
        {"T under a block at its centre", PieceType::T, 0, 4, 5, 5, 5, 1, false, 4},
        {"L kicked right off the left wall", PieceType::L, 1, 0, 3, -1, -1, 2, true, 1},
        {"L kicked left off the right wall", PieceType::L, 3, 9, 3, -1, -1, 2, true, 8},
        {"L boxed in at the right wall", PieceType::L, 3, 9, 3, 1, 8, 2, false, 9},
        {"T turns in place", PieceType::T, 0, 4, 3, -1, -1, 3, true, 4},
    };
    for (const RotateCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetPlayfield(Playfields[0]);
        if (c.blockRow >= 0) Block(c.blockRow, c.blockColumn);
        Place(c.type, c.rotation, c.column, c.row);
        const int32_t y = P().PieceY;
        EXPECT_EQ(TryRotate(P(), c.newRotation), c.fits);
        EXPECT_EQ(P().PieceX, c.columnAfter);
        EXPECT_EQ(P().Rotation, c.rotation);  // the caller stores it
        EXPECT_EQ(P().PieceY, y);
    }
}

TEST_F(RotationTest, OnlySuccessfulTurnsCountAndClockwiseOnlyAfterAFailedCounterClockwise) {
    P().Phase = GamePhase::Active;
    // UpdateActivePiece also runs the lock countdown, so the timer needs frames in hand.
    P().LockTimer = 30;

    Place(PieceType::T, 0, 4, 3);
    // A turns first and succeeds, so S is not tried; doing both would end at rotation 0 with a
    // count of 2.
    Keys(KeyBits::A | KeyBits::S);
    UpdateActivePiece(P());
    EXPECT_EQ(P().Rotation, 1);
    EXPECT_EQ(P().RotationCount, 1);

    Keys(KeyBits::A | KeyBits::S);  // held, not pressed again
    UpdateActivePiece(P());
    EXPECT_EQ(P().Rotation, 1);

    // Releasing the keys makes the next Keys call a fresh press, which a turn requires.
    Keys(0);
    Place(PieceType::I, 1, 8, 4);  // both flat rotations meet the wall
    P().RotationCount = 0;
    Keys(KeyBits::D | KeyBits::S);
    UpdateActivePiece(P());
    EXPECT_EQ(P().Rotation, 1);
    EXPECT_EQ(P().RotationCount, 0);

    // Counter-clockwise blocked with both kicks, clockwise free.
    Keys(0);
    ResetPlayfield(Playfields[0]);
    Place(PieceType::J, 0, 4, 3);
    // Rotation 1 needs row 3, columns 5 and 6. The block at column 6 stops it in place and kicked
    // right, and the one at column 4 stops it kicked left.
    Block(3, 4);
    Block(3, 6);
    P().RotationCount = 0;
    Keys(KeyBits::A | KeyBits::S);
    UpdateActivePiece(P());
    EXPECT_EQ(P().Rotation, 3);
    EXPECT_EQ(P().RotationCount, 1);
}

}  // namespace
}  // namespace zirk::testing
