/*
 * Follows SpawnPiece from the queued type to either an Active piece already at its landing row or
 * a top-out. The piece appears at row 21, a held turn key is applied, and the spawn cells are
 * checked against the field. If they are free it falls within the same call and the phase moves
 * on; if not, it is stamped into the field and the phase stays Spawn.
 */
#include "tests/support/game_fixture.h"
#include "pieces/spawn.h"

namespace zirk::testing {
namespace {

class SpawnTest : public GameTest {
protected:
    // Puts the player back in Spawn and overrides the dealt piece. Only Held is set, not Pressed,
    // since the turn at spawn goes by keys that are down.
    static void SpawnNext(uint8_t type, uint8_t heldKeys = 0) {
        P().NextPiece = type;
        P().Phase = GamePhase::Spawn;
        Input.Held[0] = heldKeys;
        SpawnPiece(P());
    }
};

TEST_F(SpawnTest, NewPieceDropsAtOnceAndEntersActive) {
    P().Level = 1200;
    P().LockTimer = 3;
    P().StateFlags = StateFlags::Playing | StateFlags::ShowNext;
    SpawnNext(PieceType::T);
    EXPECT_EQ(P().Level, 999);
    EXPECT_EQ(P().CurrentPiece, PieceType::T);
    EXPECT_EQ(P().Rotation, 0);
    EXPECT_EQ(P().PieceX, 4);
    // The T's lowest block is in its third shape row, so top row 3 puts that block in row 1. The
    // low 16 bits hold the fraction.
    EXPECT_EQ(P().PieceY, (3 << 16) | 0xFFFF);
    EXPECT_EQ(P().Phase, GamePhase::Active);
    EXPECT_EQ(P().LockTimer, 17);  // the delay of level 999, not yet run
    EXPECT_EQ(P().StateFlags,
              StateFlags::Playing | StateFlags::ShowNext | StateFlags::ShowPiece | StateFlags::ShowGhost);
}

TEST_F(SpawnTest, HeldTurnKeyTurnsTheNewPieceAndAlwaysCounts) {
    struct Case {
        uint8_t held;
        bool blockRow21;
        uint8_t rotation;
    };
    const Case cases[] = {
        {KeyBits::A, false, 1},
        {KeyBits::D, false, 1},
        {KeyBits::S, false, 3},
        {KeyBits::A | KeyBits::S, false, 1},
        {KeyBits::Left, false, 0},
        {KeyBits::A, true, 0},  // rotation 1 needs row 21 column 5: refused, no kick
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.held));
        ResetPlayfield(Playfields[0]);
        if (c.blockRow21) Block(21, 5);
        P().RotationCount = 0;
        SpawnNext(PieceType::T, c.held);
        EXPECT_EQ(P().Rotation, c.rotation);
        // The count goes up whenever a turn key is held, even in the last case, where the turn is
        // refused; in play only successful turns count.
        EXPECT_EQ(P().RotationCount, (c.held & KeyBits::Rotation) ? 1 : 0);
        EXPECT_EQ(P().Phase, GamePhase::Active);
        EXPECT_EQ(P().StateFlags & StateFlags::GameOver, 0u);
    }
}

TEST_F(SpawnTest, TopsOutWhenTheSpawnCellsAreTaken) {
    // The unturned T spawns over row 20, columns 4 to 6, with its stem at row 19, column 5, the
    // cell taken here.
    Block(19, 5, PieceType::Z);
    P().StateFlags = StateFlags::Playing | StateFlags::ShowNext | StateFlags::ShowPiece | StateFlags::ShowGhost;
    SpawnNext(PieceType::T);
    EXPECT_EQ(P().StateFlags, StateFlags::Playing | StateFlags::ShowNext | StateFlags::GameOver);
    EXPECT_EQ(P().Phase, GamePhase::Spawn);
    EXPECT_EQ(P().PieceY, 0x15FFFF);
    EXPECT_EQ(Playfields[0].At(19, 5).Kind, 0xA0 | PieceType::T);  // written over what it overlaps
    EXPECT_EQ(Playfields[0].At(20, 4).Kind, 0xA0 | PieceType::T);
}

TEST_F(SpawnTest, RoomElsewhereDoesNotPreventATopOut) {
    struct Case {
        uint8_t type;
        int row, column;
        bool topsOut;
    };
    const Case cases[] = {
        {PieceType::I, 20, 7, true},
        {PieceType::I, 19, 7, false},
        {PieceType::O, 20, 4, false},
        {PieceType::O, 19, 6, true},
        {PieceType::T, 21, 5, false},
        {PieceType::L, 19, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.type) << " " << c.row << "," << c.column);
        ResetPlayfield(Playfields[0]);
        P().StateFlags = StateFlags::Playing;
        Block(c.row, c.column);
        SpawnNext(c.type);
        EXPECT_EQ((P().StateFlags & StateFlags::GameOver) != 0, c.topsOut);
    }
}

}  // namespace
}  // namespace zirk::testing
