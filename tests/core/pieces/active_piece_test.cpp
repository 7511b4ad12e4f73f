#include <vector>

#include "tests/support/game_fixture.h"
#include "state/delays.h"
#include "game/phase_machine.h"
#include "pieces/active_piece.h"

namespace zirk::testing {
namespace {

class ActivePieceTest : public GameTest {
protected:
    // A T resting on the floor of an empty well, just entered Active at `level`.
    static void ActiveTOnTheFloor(uint16_t level, int16_t column = 4) {
        P().Level = level;
        Place(PieceType::T, 0, column, 3);
        EnterActive(P());
    }
    // Frames of Active until the piece locks, keys held throughout.
    static int FramesToLock(uint8_t keys, int limit = 100) {
        for (int frame = 1; frame <= limit; ++frame) {
            Keys(keys);
            DispatchPhase(P());
            if (P().Phase == GamePhase::Lock) return frame;
        }
        return -1;
    }
};

TEST_F(ActivePieceTest, AutoRepeatMovesOnThePressThenAfterDPlusOneFramesThenEveryFrame) {
    struct Case {
        uint16_t level;
        int delay;
    };
    const Case cases[] = {{0, 14}, {499, 14}, {500, 8}, {899, 8}, {900, 6}, {999, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level);
        Input = InputState{};
        P().Level = c.level;
        P().ShiftTimer = 77;  // the press starts the count afresh
        Place(PieceType::T, 0, 1, 3);
        std::vector<int> moves;
        for (int frame = 0; frame < c.delay + 4; ++frame) {
            const int16_t before = P().PieceX;
            Keys(KeyBits::Right);
            ShiftPiece(P());
            if (P().PieceX != before) moves.push_back(frame);
        }
        EXPECT_EQ(moves, (std::vector<int>{0, c.delay + 1, c.delay + 2, c.delay + 3}));
    }
}

TEST_F(ActivePieceTest, LeftAndRightHeldTogetherChargeTwiceAndRightWins) {
    Place(PieceType::T, 0, 4, 3);
    P().ShiftTimer = 0;
    Input.Held[0] = KeyBits::Left | KeyBits::Right;
    Input.Pressed[0] = 0;
    const uint8_t expected[] = {2, 4, 6, 8, 10, 12, 14};
    for (uint8_t timer : expected) {
        ShiftPiece(P());
        EXPECT_EQ(P().ShiftTimer, timer);
        EXPECT_EQ(P().PieceX, 4);
    }
    ShiftPiece(P());
    ShiftPiece(P());
    EXPECT_EQ(P().PieceX, 6);
    EXPECT_EQ(P().ShiftTimer, 14);
}

TEST_F(ActivePieceTest, ShiftStopsAtTheWallsAndBlocks) {
    Place(PieceType::O, 0, 0, 3);  // well columns 1 and 2
    Keys(KeyBits::Left);
    ShiftPiece(P());
    EXPECT_EQ(P().PieceX, 0);
    Block(2, 3);
    Keys(0);
    Keys(KeyBits::Right);
    ShiftPiece(P());
    EXPECT_EQ(P().PieceX, 0);
}

TEST_F(ActivePieceTest, UntouchedPieceLocksAfterItsLockDelay) {
    struct Case {
        uint16_t level;
        bool lateGame;
        int frames;
    };
    const Case cases[] = {{0, false, 30}, {900, false, 30}, {901, false, 17}, {0, true, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level);
        Input = InputState{};
        P().ModeFlags = ModeFlags::PlayerZero | (c.lateGame ? ModeFlags::LateGame : 0);
        P().LockDelay = 30;
        ActiveTOnTheFloor(c.level);
        EXPECT_EQ(FramesToLock(0), c.frames);
        EXPECT_EQ(P().LockTimer, 0);
        EXPECT_EQ(P().StateFlags & StateFlags::ShowGhost, 0u);
        EXPECT_NE(P().StateFlags & StateFlags::ShowPiece, 0u);  // goes in the Lock frame
    }
}

TEST_F(ActivePieceTest, SoftDropLocksAtOnceBelowLevel900) {
    Input.DownReleased[0] = 0;
    ActiveTOnTheFloor(899);
    Keys(KeyBits::Down);
    Input.DownReleased[0] = 0;  // held over from the previous piece: irrelevant below 900
    ApplyGravityAndLock(P(), TwentyG);
    EXPECT_EQ(P().Phase, GamePhase::Lock);

    ActiveTOnTheFloor(899);
    EXPECT_EQ(FramesToLock(KeyBits::Down | KeyBits::S), 1);  // turn keys do not spoil "alone"
    EXPECT_EQ(Input.SoftDropFrames[0], 1);
    EXPECT_EQ(Input.DownReleased[0], 0);
}

TEST_F(ActivePieceTest, FromLevel900SoftDropNeedsDownReleasedSinceTheLastLock) {
    Keys(KeyBits::Down);
    Input.DownReleased[0] = 0;  // Down held through the previous lock
    ActiveTOnTheFloor(900);
    for (int frame = 0; frame < 5; ++frame) {
        Keys(KeyBits::Down);
        DispatchPhase(P());
    }
    EXPECT_EQ(P().Phase, GamePhase::Active);
    EXPECT_EQ(P().LockTimer, 25);
    EXPECT_EQ(Input.SoftDropFrames[0], 5);

    Keys(0);
    DispatchPhase(P());
    EXPECT_EQ(Input.DownReleased[0], 1);
    EXPECT_EQ(FramesToLock(KeyBits::Down), 1);
}

TEST_F(ActivePieceTest, DownOrUpWithASideKeyIsNoDrop) {
    struct Case {
        uint8_t keys;
    };
    const Case cases[] = {{KeyBits::Down | KeyBits::Left}, {KeyBits::Down | KeyBits::Up}, {KeyBits::Up | KeyBits::Right}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.keys));
        Input = InputState{};
        Input.DownReleased[0] = 1;
        ResetPlayfield(Playfields[0]);
        ActiveTOnTheFloor(0);
        Keys(c.keys);
        UpdateActivePiece(P());
        EXPECT_EQ(P().Phase, GamePhase::Active);
        EXPECT_EQ(Input.SoftDropFrames[0], 0);
        EXPECT_EQ(Input.HardDropRows[0], 0);
    }
}

TEST_F(ActivePieceTest, UpRecordsTheDropThatATurnOpensAndNeverLocks) {
    // A vertical I standing on a pillar in column 6 turns flat two rows above its landing.
    for (int row = 1; row <= 3; ++row) Block(row, 6);
    P().Level = 0;
    Place(PieceType::I, 1, 4, 7);
    EnterActive(P());
    Keys(KeyBits::Up | KeyBits::A);
    UpdateActivePiece(P());
    EXPECT_EQ(P().Rotation, 2);
    EXPECT_EQ(Input.HardDropRows[0], 2);
    EXPECT_EQ(Row(), 5);
    EXPECT_EQ(P().LockTimer, 29);  // fell, so the delay restarted, then rested once

    Keys(KeyBits::Up);
    UpdateActivePiece(P());
    EXPECT_EQ(Input.HardDropRows[0], 2);  // the largest is kept
    EXPECT_EQ(P().Phase, GamePhase::Active);
}

TEST_F(ActivePieceTest, ShiftOffALedgeFallsAndRestartsTheDelay) {
    for (int column = 1; column <= 3; ++column) Block(1, column);
    Block(2, 3);
    Block(3, 3);
    // O in columns 2 and 3 resting on the column-3 tower, the floor open to its right.
    Place(PieceType::O, 0, 1, 6);
    EnterActive(P());
    for (int frame = 0; frame < 10; ++frame) {
        Keys(0);
        UpdateActivePiece(P());
    }
    EXPECT_EQ(P().LockTimer, 20);
    Keys(KeyBits::Right);
    UpdateActivePiece(P());  // now over columns 3 and 4: still on the tower
    EXPECT_EQ(P().PieceX, 2);
    EXPECT_EQ(P().LockTimer, 19);
    Keys(0);
    Keys(KeyBits::Right);  // pressed again
    UpdateActivePiece(P());  // columns 4 and 5: drops to the floor
    EXPECT_EQ(P().PieceX, 3);
    EXPECT_EQ(Row(), 3);
    EXPECT_EQ(P().LockTimer, 29);
    EXPECT_EQ(P().PieceY & 0xFFFF, 0xFFFF);
}

TEST_F(ActivePieceTest, FallToKeepsTheFractionAndStopsOnTheStack) {
    P().CurrentPiece = PieceType::T;
    P().Rotation = 0;
    P().PieceX = 4;
    P().PieceY = (21 << 16) | 0x8000;
    EXPECT_EQ(FallTo(P(), TwentyG), (3 << 16) | 0x8000);
    EXPECT_EQ(FallTo(P(), 0x28000), (19 << 16) | 0x0000);  // 2.5 rows: the fraction comes off first
    Block(10, 5);
    EXPECT_EQ(FallTo(P(), TwentyG), (13 << 16) | 0x8000);  // its stem just above the block
    P().PieceY = (11 << 16) | 0xFFFF;  // already overlapping the block: stays
    EXPECT_EQ(FallTo(P(), TwentyG), (11 << 16) | 0xFFFF);
}

TEST_F(ActivePieceTest, StampWritesFreshLockedFadingBlocksOverWhateverWasThere) {
    Playfields[0].At(2, 5) = FieldCell{CellFlags::Hidden, PieceType::Z, 7};
    Place(PieceType::T, 0, 4, 3);
    StampPiece(P());
    const int cells[4][2] = {{2, 4}, {2, 5}, {2, 6}, {1, 5}};
    for (const auto& rc : cells) {
        const FieldCell& cell = Playfields[0].At(rc[0], rc[1]);
        EXPECT_EQ(cell.Kind, 0xA0 | PieceType::T);
        EXPECT_EQ(cell.Flags, CellFlags::Fading);
        EXPECT_EQ(cell.FadeTimer, 300);
    }
    EXPECT_EQ(Playfields[0].At(3, 5).Kind, 0);
    EXPECT_EQ(Playfields[0].At(1, 4).Kind, 0);

    Place(PieceType::I, 1, 4, 23);  // only the rows inside the grid are written
    StampPiece(P());
    EXPECT_EQ(Playfields[0].At(21, 6).Kind, 0xA0 | PieceType::I);
    EXPECT_EQ(Playfields[0].At(20, 6).Kind, 0xA0 | PieceType::I);
    EXPECT_EQ(Playfields[0].At(19, 6).Kind, 0);
}

}  // namespace
}  // namespace zirk::testing
