/*
 * The tests lay blocks into the well by hand, run the locking or clearing step, and check the
 * cells, score, phase and timers it leaves. A lock goes through ResolveLock, which finds full
 * rows, scores them, empties them and picks the next phase; CollapseRows then runs once per frame
 * until its timer is out and the rows above drop. Full rows travel between the two as a bit mask
 * in ClearedRows, where bit n stands for row n. Players, cells and actors are globals that the
 * fixture resets before each test, so counts start from zero.
 */
#include "rules/line_clear.h"

#include "tests/support/rules_fixture.h"

namespace zirk::testing {
namespace {

// Runs LineClear to its end, at most `limit` frames.
int RunLineClear(PlayerState& p, int limit = 100) {
    // The limit keeps a phase that is not left from hanging the test run. The caller compares the
    // returned count with PhaseTimer as it stood before the first call.
    int frames = 0;
    while (p.Phase == GamePhase::LineClear && frames < limit) {
        CollapseRows(p);
        ++frames;
    }
    return frames;
}

// A slot counts as taken when its Update pointer is set. The fixture clears the table, so the
// result is the number of actors started by the test itself.
int ActorsInUse() {
    int used = 0;
    for (const Actor& actor : Actors.Slots) used += actor.Update != nullptr ? 1 : 0;
    return used;
}

// The three blocks that count are a plain one, a hidden one and one in the far corner (row 20,
// column 10) with an extra bit in its kind. Being invisible does not make a cell free, while a
// cell of kind 0 stays free whatever its flags say.
TEST_F(RulesTest, CountsBlocksByKindIncludingFadedOnes) {
    Field().At(1, 1) = Block(PieceType::I);
    Field().At(1, 2) = Block(PieceType::J, CellFlags::Hidden);
    Field().At(20, 10) = Block(PieceType::O | CellKind::JustLocked);
    Field().At(2, 3) = Block(0, CellFlags::Fading);  // flags alone are no block
    Field().At(21, 5) = Block(PieceType::T);          // above the tested rows
    EXPECT_EQ(CountBlocks(Player()), 3);
    EXPECT_FALSE(IsWellEmpty(Player()));
}

// Rows 1 to 20 decide whether the well is empty. Row 21 is stored and falls with the others, but
// it takes no part in counting.
TEST_F(RulesTest, RowTwentyOneDoesNotSpoilAnEmptyWell) {
    EXPECT_TRUE(IsWellEmpty(Player()));
    FillRow(21);
    EXPECT_TRUE(IsWellEmpty(Player()));
    EXPECT_EQ(CountBlocks(Player()), 0);
}

TEST_F(RulesTest, EraseRowsEmptiesFlagsAndKindButKeepsTheFadeTimer) {
    for (int column = 1; column <= 10; ++column) Field().At(3, column) = Block(PieceType::S, CellFlags::Hidden, 300);
    FillRow(5, PieceType::Z);
    // Bits 3 and 5 make the mask 0x28, so row 4 between them is not selected.
    EraseRows(Player(), (1u << 3) | (1u << 5));
    for (int column = 1; column <= 10; ++column) {
        EXPECT_EQ(Field().At(3, column).Flags, 0);
        EXPECT_EQ(Field().At(3, column).Kind, 0);
        EXPECT_EQ(Field().At(3, column).FadeTimer, 300);
    }
    // RowIsEmpty also demands a zero fade timer. Row 5 passes because FillRow left its timers at
    // 0; row 3, still holding 300, would fail, which is why its fields are checked one by one.
    EXPECT_TRUE(RowIsEmpty(5));
    // Columns 0 and 11 are walls and lie outside the erased span of columns 1 to 10.
    EXPECT_EQ(Field().At(3, 0).Kind, PieceType::Wall);
    EXPECT_EQ(Field().At(3, 11).Kind, PieceType::Wall);
}

TEST_F(RulesTest, EraseRowsStartsDebrisFromTheCellsBeforeEmptyingThem) {
    for (int column = 1; column <= 10; ++column) Field().At(4, column) = Block(PieceType::L, CellFlags::Hidden);
    EraseRows(Player(), 1u << 4);
    ASSERT_EQ(ActorsInUse(), 10);
    // The actor's word holds the cell's flags in the high byte and its kind in the low byte.
    // Emptying the row before starting the actors would leave 0 here.
    EXPECT_EQ(Actors.Slots[0].CellWord, (CellFlags::Hidden << 8) | PieceType::L);
}

TEST_F(RulesTest, CollapseWaitsOutTheDelayThenClosesRowsOneAndThree) {
    PlayerState& p = Player();
    // The gap in column 4 makes row 2 recognisable after the move and keeps it from being a full
    // row.
    FillRowBut(2, 4, PieceType::J);
    Field().At(4, 2) = Block(PieceType::T | CellKind::JustLocked, CellFlags::Fading, 77);
    Field().At(21, 5) = Block(PieceType::I);
    p.ClearedRows = (1u << 1) | (1u << 3);
    p.Phase = GamePhase::LineClear;
    p.PhaseTimer = 40;

    // These 39 calls take the timer from 40 to 1 without touching the cells or the mask. The 40th
    // call does the whole collapse at once.
    for (int frame = 1; frame < 40; ++frame) CollapseRows(p);
    EXPECT_EQ(p.Phase, GamePhase::LineClear);
    EXPECT_EQ(Field().At(2, 1).Kind, PieceType::J);
    EXPECT_EQ(p.ClearedRows, (1u << 1) | (1u << 3));

    CollapseRows(p);
    // Old row 2 is row 1, old row 4 is row 2, and everything above fell by two.
    for (int column = 1; column <= 10; ++column) {
        EXPECT_EQ(Field().At(1, column).Kind, column == 4 ? 0 : PieceType::J) << column;
    }
    const FieldCell& moved = Field().At(2, 2);
    // A moved cell loses the LockFlash bits of its kind and keeps the rest, along with its flags
    // and fade timer.
    EXPECT_EQ(moved.Kind, PieceType::T | (CellKind::JustLocked & ~CellKind::LockFlash));
    EXPECT_EQ(moved.Flags, CellFlags::Fading);
    EXPECT_EQ(moved.FadeTimer, 77);
    // Row 21 lies above both cleared rows and drops by two, to 19. Rows 20 and 21 have nothing
    // above to copy from, so they are filled with empty cells between intact walls.
    EXPECT_EQ(Field().At(19, 5).Kind, PieceType::I);
    EXPECT_TRUE(RowIsEmpty(20));
    EXPECT_TRUE(RowIsEmpty(21));
    EXPECT_EQ(Field().At(21, 0).Kind, PieceType::Wall);
    EXPECT_EQ(p.ClearedRows, 0u);
    EXPECT_EQ(p.Phase, GamePhase::EntryDelay);
    EXPECT_EQ(p.PhaseTimer, 25);
}

TEST_F(RulesTest, CollapseOfFourBottomRowsBringsRowFiveToTheFloor) {
    PlayerState& p = Player();
    FillRowBut(5, 7, PieceType::O);
    FillRow(21, PieceType::S);
    // 0x1E sets bits 1 to 4. Row 5 therefore lands on row 1 and row 21 on row 17, leaving 18 to 21
    // empty.
    p.ClearedRows = 0x1E;
    p.Phase = GamePhase::LineClear;
    p.PhaseTimer = 1;
    CollapseRows(p);
    EXPECT_EQ(Field().At(1, 1).Kind, PieceType::O);
    EXPECT_EQ(Field().At(1, 7).Kind, 0);
    EXPECT_TRUE(RowIsEmpty(2));
    EXPECT_EQ(Field().At(17, 3).Kind, PieceType::S);
    EXPECT_TRUE(RowIsEmpty(18));
    EXPECT_TRUE(RowIsEmpty(21));
}

TEST_F(RulesTest, LockWithoutFullRowsResetsTheComboAndEntersTheEntryDelay) {
    PlayerState& p = Player();
    FillRowBut(1, 10);
    // A full row 21 is not taken as a cleared row, and its ten blocks are missing from the count
    // of 9 below.
    FillRow(21);
    p.Combo = 5;
    p.Score = 100;
    ResolveLock(p);
    EXPECT_EQ(p.Combo, 1);
    EXPECT_EQ(p.Score, 100u);
    EXPECT_EQ(p.ClearedRows, 0u);
    EXPECT_EQ(p.Phase, GamePhase::EntryDelay);
    EXPECT_EQ(p.PhaseTimer, 25);
    EXPECT_EQ(p.BlockCount, 9);
    EXPECT_EQ(ActorsInUse(), 0);
}

TEST_F(RulesTest, FourRowAllClearScoresFourTimesAndStartsEveryEffect) {
    PlayerState& p = Player();
    for (int row = 1; row <= 4; ++row) FillRow(row);
    // Hidden blocks still complete a row, so this one is cleared with the other three.
    for (int column = 1; column <= 10; ++column) Field().At(2, column).Flags = CellFlags::Hidden;
    Field().At(21, 3) = Block(PieceType::Z);  // does not spoil the all clear
    ResolveLock(p);

    EXPECT_EQ(p.ClearedRows, 0x1Eu);
    EXPECT_EQ(p.Level, 4);
    EXPECT_EQ(p.Combo, 7);
    // From level 0 four rows give level 4 and combo 1 + 2 * 4 - 2 = 7. That makes 1 * 7 * 4 + 2 =
    // 30 points, and the all clear multiplies them to 120.
    EXPECT_EQ(p.Score, 4u * (1 * 7 * 4 + 2));
    EXPECT_EQ(p.BlockCount, 0);
    EXPECT_EQ(p.Medals[Medal::AllClear], 1);
    EXPECT_EQ(p.Medals[Medal::SKill], 0);
    EXPECT_EQ(p.FourRowClearCount, 1);
    EXPECT_EQ(p.Phase, GamePhase::LineClear);
    EXPECT_EQ(p.PhaseTimer, 40);
    // Each erased cell starts one actor, 40 in all, and the all clear adds one more.
    EXPECT_EQ(ActorsInUse(), 4 * 10 + 1);
    for (int row = 1; row <= 4; ++row) EXPECT_TRUE(RowIsEmpty(row));
}

TEST_F(RulesTest, ScoreStopsAt999999) {
    PlayerState& p = Player();
    FillRow(1);
    // The leftover row rules out an all clear, so the cap is reached by a plain single.
    FillRowBut(2, 1);
    p.Score = 999990;
    p.Level = 500;
    p.Section = 5;
    ResolveLock(p);
    EXPECT_EQ(p.Score, 999999u);
}

TEST_F(RulesTest, LockAfterGameOverErasesRowsButScoresNothing) {
    PlayerState& p = Player();
    FillRow(1);
    FillRowBut(2, 1);
    p.StateFlags |= StateFlags::GameOver;
    p.Combo = 3;
    p.RotationCount = 2;
    ResolveLock(p);
    EXPECT_EQ(p.Combo, 3);
    EXPECT_EQ(p.Level, 0);
    EXPECT_EQ(p.Score, 0u);
    EXPECT_TRUE(RowIsEmpty(1));
    // Bit 1 is set for row 1: clearing goes on after the game is over, while combo, level and
    // score stay frozen.
    EXPECT_EQ(p.ClearedRows, 2u);
    EXPECT_EQ(p.BlockCount, 9);
    EXPECT_EQ(p.RotationCount, 2);  // no medal steps
}

TEST_F(RulesTest, FourRowsFromLevel996FinishTheGame) {
    PlayerState& p = Player();
    for (int row = 1; row <= 4; ++row) FillRow(row);
    // This block prevents an all clear and later shows that row 5 has come down to row 1.
    Field().At(5, 6) = Block(PieceType::I);
    p.Level = 996;
    p.Section = 9;
    p.RotateSection = 2;
    p.RotationCount = 2;
    p.Grading.SectionStart = GameClock{11, 0, 0};
    p.Clock = GameClock{12, 30, 0};

    ResolveLock(p);
    // 996 + 4 would be 1000, and the cap makes it 999. That closes section 9 at 12:30 - 11:00 =
    // 5400 frames, and it also ends the last rotation section, so the level has to be raised
    // before the rotations are judged.
    EXPECT_EQ(p.Level, 999);
    EXPECT_EQ(p.Section, 9);
    EXPECT_EQ(ClockFrames(p.Grading.SectionTimes[9]), 90u * 60u);
    EXPECT_EQ(p.RotateSection, 3);
    EXPECT_EQ(p.Medals[Medal::ROtate], 3);  // one piece, two rotations
    ASSERT_EQ(p.Phase, GamePhase::LineClear);

    const int delay = p.PhaseTimer;
    EXPECT_EQ(RunLineClear(p), delay);
    // At level 999 the collapse leads to Completed in place of EntryDelay, but the rows still fall
    // first.
    EXPECT_EQ(p.Phase, GamePhase::Completed);
    EXPECT_EQ(p.Level, 999);
    EXPECT_EQ(Field().At(1, 6).Kind, PieceType::I);
}

}  // namespace
}  // namespace zirk::testing
