/*
 * Pins down what a newly made player record holds and how the first update treats it. The tests
 * call InitPlayer directly and compare the returned record, along with the playfield it resets as
 * a side effect. The dealing tests set the global TickSeed first, since the pieces follow from it.
 * The last test stores records in the global players and runs a frame, where a start request makes
 * the record again.
 */
#include <cstring>

#include "tests/support/game_fixture.h"
#include "game/phase_machine.h"

namespace zirk::testing {
namespace {

using InitPlayerTest = GameTest;

TEST_F(InitPlayerTest, FreshRecordHasItsStartingValues) {
    // A dirty cell inside the well, which the loop at the end must find empty again.
    Playfields[1].At(5, 5) = FieldCell{CellFlags::Fading, 0xA5, 300};
    const PlayerState p = InitPlayer(1, ModeFlags::PlayerOne, 0);

    EXPECT_EQ(p.Field, &Playfields[1]);
    EXPECT_EQ(p.VisibleRows, 20);
    EXPECT_EQ(p.FieldWidth, 10);
    EXPECT_EQ(p.FieldRows, 22);
    EXPECT_EQ(p.FieldColumns, 12);
    EXPECT_EQ(p.ModeFlags, ModeFlags::PlayerOne);
    EXPECT_EQ(p.PlayerIndex, 1);
    EXPECT_EQ(p.StateFlags, StateFlags::ShowWell);
    EXPECT_EQ(p.ScreenX, 430);
    EXPECT_EQ(p.ScreenY, 390);
    EXPECT_EQ(p.Combo, 1);
    EXPECT_EQ(p.LockTimer, 30);
    EXPECT_EQ(p.LockDelay, 30);
    EXPECT_EQ(p.Phase, GamePhase::Ready);
    EXPECT_EQ(p.CurrentPiece, PieceType::I);
    EXPECT_EQ(p.PieceX, 4);
    EXPECT_EQ(p.PieceY, 0x15FFFF);
    EXPECT_EQ(p.Level, 0);
    EXPECT_EQ(p.Score, 0u);
    EXPECT_EQ(p.Grade, 0);
    EXPECT_EQ(p.Section, 0);
    EXPECT_EQ(p.ShiftTimer, 0);
    EXPECT_EQ(p.Clock.Minutes + p.Clock.Seconds + p.Clock.Frames, 0);
    for (uint8_t medal : p.Medals) EXPECT_EQ(medal, 0);
    const GradingRecord zero{};
    // Comparing the whole record at once also covers fields that are not named here.
    EXPECT_EQ(std::memcmp(&p.Grading, &zero, sizeof zero), 0);

    for (int row = 0; row < PlayfieldRows; ++row) {
        for (int column = 0; column < PlayfieldColumns; ++column) {
            // Row 0 is the floor and columns 0 and 11 are the sides, which leaves 10 open columns
            // of 12, matching FieldWidth. The top row has no wall.
            const bool wall = row == 0 || column == 0 || column == 11;
            const FieldCell& cell = Playfields[1].At(row, column);
            EXPECT_EQ(cell.Kind, wall ? PieceType::Wall : PieceType::Empty) << row << "," << column;
            EXPECT_EQ(cell.Flags, 0);
            EXPECT_EQ(cell.FadeTimer, 0);
        }
    }
}

TEST_F(InitPlayerTest, StateFlagsDropGameOverAndPieceViewsAndGainTheWell) {
    // The highest bit stands for flags InitPlayer does not know: they must pass through. ShowGhost
    // is kept as well, although ShowPiece and ShowNext are dropped.
    const uint32_t given = StateFlags::Playing | StateFlags::GameOver | StateFlags::StartRequest |
                           StateFlags::ShowGhost | StateFlags::ShowPiece | StateFlags::ShowNext | 0x80000000u;
    const PlayerState p = InitPlayer(0, ModeFlags::PlayerZero, given);
    EXPECT_EQ(p.StateFlags, StateFlags::Playing | StateFlags::StartRequest | StateFlags::ShowGhost |
                                StateFlags::ShowWell | 0x80000000u);
    EXPECT_EQ(p.ScreenX, 110);
}

TEST_F(InitPlayerTest, DealsFromTickSeedTheSameWayEachTime) {
    // With a fixed seed the whole deal is fixed, so a change in the random steps or in their order
    // shows here.
    TickSeed = 0;
    const PlayerState fromZero = InitPlayer(0, ModeFlags::PlayerZero, 0);
    EXPECT_EQ(fromZero.NextPiece, PieceType::J);
    EXPECT_EQ(fromZero.History[0], 3);
    EXPECT_EQ(fromZero.History[1], 1);
    EXPECT_EQ(fromZero.History[2], 2);
    EXPECT_EQ(fromZero.History[3], 2);

    TickSeed = 0xDEADBEEF;
    const PlayerState a = InitPlayer(0, ModeFlags::PlayerZero, 0);
    // TickSeed is not set again between the calls: the advance shows in the record's own
    // RandomSeed, so both records deal alike.
    const PlayerState b = InitPlayer(0, ModeFlags::PlayerZero, 0);
    EXPECT_EQ(a.RandomSeed, b.RandomSeed);
    EXPECT_NE(a.RandomSeed, TickSeed);  // advanced by the first deal
    EXPECT_EQ(a.NextPiece, b.NextPiece);
    EXPECT_EQ(std::memcmp(a.History, b.History, sizeof a.History), 0);
}

TEST_F(InitPlayerTest, FirstFrameServesTheStartRequest) {
    TickSeed = 1234;
    Players[0] = InitPlayer(0, ModeFlags::PlayerZero, 0);
    Players[1] = InitPlayer(1, ModeFlags::PlayerOne, 0);
    Players[0].StateFlags |= StateFlags::Playing | StateFlags::StartRequest;
    // Player 1 was given no flags and shows 0x10000, the well alone; the other bits of player 0
    // are Playing and StartRequest.
    ASSERT_EQ(Players[0].StateFlags, 0x12004u);
    ASSERT_EQ(Players[1].StateFlags, 0x10000u);
    const uint8_t firstPiece = Players[0].NextPiece;
    Players[0].Score = 77;  // the record is made anew

    UpdatePlayer(Players[0]);
    UpdatePlayer(Players[1]);

    // Against 0x12004, bit 0x2000 has gone with the served request and 0x40000 has been added,
    // while 0x10000 and 0x4 remain.
    EXPECT_EQ(Players[0].StateFlags, 0x50004u);
    EXPECT_EQ(Players[0].Score, 0u);
    // The record was made anew from the same TickSeed, so it deals the same piece although the
    // score is lost.
    EXPECT_EQ(Players[0].NextPiece, firstPiece);
    EXPECT_EQ(Players[0].Phase, GamePhase::Ready);
    EXPECT_EQ(Players[1].StateFlags, 0x10000u);
    EXPECT_EQ(Players[1].Phase, GamePhase::Ready);
    EXPECT_EQ(Players[1].ReadyStage, 0);  // never dispatched
}

}  // namespace
}  // namespace zirk::testing
