/*
 * Checks how clears earn grade points, how points become internal grades and then the grade
 * itself, and how points decay. ScoreClear updates Combo and Level before the award;
 * AwardGradePoints compares Combo with PreviousCombo to keep the chain, and the table below calls
 * it directly with such values already in place. Reaching 100 points raises the internal grade by
 * one and starts the points again from 0. UpdateGrade then maps the internal grade to Grade.
 */
#include "rules/grade.h"

#include "rules/scoring.h"
#include "tests/support/rules_fixture.h"

namespace zirk::testing {
namespace {

// The state before the call and the rows cleared come first, the expected state after it last.
struct AwardCase {
    const char* Name;
    uint8_t InternalGrade;
    uint8_t GradePoints;
    uint8_t ChainCount;
    uint16_t PreviousCombo;
    uint16_t Combo;  // as ScoreClear left it
    uint16_t Level;  // as ScoreClear raised it
    int Rows;
    uint8_t GradePointsAfter;
    uint8_t InternalGradeAfter;
    uint8_t ChainCountAfter;
};

// GoogleTest finds this function by argument lookup, so it must stay in the namespace of
// AwardCase. Failures then show the name of the case instead of raw bytes.
void PrintTo(const AwardCase& c, std::ostream* os) { *os << c.Name; }

// The level multiplies the points: a single at internal grade 10 is worth 2 at level 100, 2 x 3 =
// 6 at 500 and 2 x 4 = 8 at 750. The chain grows when at least two rows go and Combo is above
// PreviousCombo; other clears leave it as it is, and do not end it.
const AwardCase AwardCases[] = {
    {"first single", 0, 0, 0, 0, 1, 1, 1, 10, 0, 0},
    {"four rows at 250 make a grade", 0, 0, 0, 0, 7, 250, 4, 0, 1, 1},
    {"double in a chain, rounded up", 10, 0, 1, 3, 5, 100, 2, 15, 10, 2},
    {"triple rounded up", 10, 0, 1, 3, 7, 100, 3, 19, 10, 2},
    {"points beyond 100 are lost", 10, 95, 0, 0, 7, 100, 4, 0, 11, 1},
    {"level factor 3 from 500", 10, 0, 0, 0, 1, 500, 1, 6, 10, 0},
    {"level factor 4 from 750", 10, 0, 0, 0, 1, 750, 1, 8, 10, 0},
    {"internal grade above 50 uses row 50", 52, 0, 0, 0, 1, 100, 1, 2, 52, 0},
    {"internal grade stops at 52", 52, 99, 0, 0, 7, 100, 4, 0, 52, 1},
    {"chain beyond the table uses its last row", 10, 0, 12, 3, 5, 100, 2, 24, 10, 13},
    {"no chain without a rising combo", 10, 0, 2, 5, 5, 100, 2, 15, 10, 2},
    {"a single never chains", 10, 0, 2, 3, 3, 100, 1, 2, 10, 2},
};

class AwardGradePointsTest : public RulesTest, public ::testing::WithParamInterface<AwardCase> {};

TEST_P(AwardGradePointsTest, PointsGradeAndChain) {
    const AwardCase& c = GetParam();
    PlayerState& p = Player();
    p.Grading.InternalGrade = c.InternalGrade;
    p.Grading.GradePoints = c.GradePoints;
    // A value other than 0, so that a cleared timer can be told from an untouched one.
    p.Grading.GradeDecayTimer = 7;
    p.ChainCount = c.ChainCount;
    p.PreviousCombo = c.PreviousCombo;
    p.Combo = c.Combo;
    p.Level = c.Level;

    AwardGradePoints(p, c.Rows);

    EXPECT_EQ(p.Grading.GradePoints, c.GradePointsAfter);
    EXPECT_EQ(p.Grading.InternalGrade, c.InternalGradeAfter);
    EXPECT_EQ(p.ChainCount, c.ChainCountAfter);
    EXPECT_EQ(p.PreviousCombo, c.Combo);
    // In these cases 0 points means that 100 was reached, even at internal grade 52, which cannot
    // rise. The decay interval then starts afresh.
    EXPECT_EQ(p.Grading.GradeDecayTimer, c.GradePointsAfter == 0 ? 0 : 7);
}

INSTANTIATE_TEST_SUITE_P(Examples, AwardGradePointsTest, ::testing::ValuesIn(AwardCases),
                         CaseName());

TEST_F(RulesTest, LockWithoutClearBreaksTheChainAndKeepsThePoints) {
    PlayerState& p = Player();
    p.ChainCount = 3;
    p.PreviousCombo = 5;
    p.Grading.GradePoints = 40;
    AwardGradePoints(p, 0);
    EXPECT_EQ(p.ChainCount, 0);
    // Back at 0, so that the combo of the next clear counts as rising.
    EXPECT_EQ(p.PreviousCombo, 0);
    EXPECT_EQ(p.Grading.GradePoints, 40);
}

TEST_F(RulesTest, DoubleSingleDoubleChainsTwiceAndUsesRowOne) {
    PlayerState& p = Player();
    ScoreClear(p, 2);
    EXPECT_EQ(p.ChainCount, 1);
    EXPECT_EQ(p.Grading.GradePoints, 20);
    // The single adds its 10 points and leaves the chain at 1 instead of ending it. The next
    // double is then the second of the chain and earns 24, for 54 in all.
    ScoreClear(p, 1);
    EXPECT_EQ(p.ChainCount, 1);
    EXPECT_EQ(p.Grading.GradePoints, 30);
    ScoreClear(p, 2);
    EXPECT_EQ(p.ChainCount, 2);
    EXPECT_EQ(p.Grading.GradePoints, 30 + 24);  // 20 x 1.2
}

TEST_F(RulesTest, FourRowsAt250ShowGradeEight) {
    PlayerState& p = Player();
    p.Level = 246;
    p.Section = 2;
    // The four rows lift the level from 246 to 250 before the points are worked out, which makes
    // this the second case of the table. Grade follows within the same call.
    ScoreClear(p, 4);
    EXPECT_EQ(p.Grading.InternalGrade, 1);
    EXPECT_EQ(p.Grade, 1);
}

TEST_F(RulesTest, DecayLosesAPointPerIntervalOutsideACombo) {
    PlayerState& p = Player();
    p.Grading.GradePoints = 10;
    // This makes 124 calls, one short of the 125-frame interval at internal grade 0.
    for (int frame = 1; frame < 125; ++frame) DecayGradePoints(p);
    EXPECT_EQ(p.Grading.GradePoints, 10);
    EXPECT_EQ(p.Grading.GradeDecayTimer, 124);
    DecayGradePoints(p);
    EXPECT_EQ(p.Grading.GradePoints, 9);
    EXPECT_EQ(p.Grading.GradeDecayTimer, 0);

    p.Grading.InternalGrade = 30;
    // At internal grade 30 a point is lost after only 10 frames.
    for (int frame = 0; frame < 10; ++frame) DecayGradePoints(p);
    EXPECT_EQ(p.Grading.GradePoints, 8);
}

TEST_F(RulesTest, DecayHoldsTheTimerInACombo) {
    PlayerState& p = Player();
    p.Grading.GradePoints = 10;
    // One frame short of the interval, so a timer that still ran would take a point at once.
    p.Grading.GradeDecayTimer = 124;
    p.Combo = 3;
    DecayGradePoints(p);
    EXPECT_EQ(p.Grading.GradePoints, 10);
    EXPECT_EQ(p.Grading.GradeDecayTimer, 124);

    // With the combo down to 1, it is the lack of points that holds the timer.
    p.Combo = 1;
    p.Grading.GradePoints = 0;
    DecayGradePoints(p);
    EXPECT_EQ(p.Grading.GradeDecayTimer, 124);
}

TEST_F(RulesTest, GradeFollowsTheInternalGrade) {
    // Pairs of internal grade and grade, placed around the steps: 5 and 6 both give 5, and 7 gives
    // 6. At the top, 31 and 52 both give 17.
    const uint8_t internalToGrade[][2] = {
        {0, 0}, {1, 1}, {4, 4}, {5, 5}, {6, 5}, {7, 6}, {9, 7}, {12, 8}, {14, 8}, {15, 9},
        {18, 10}, {19, 11}, {20, 12}, {23, 13}, {25, 14}, {27, 15}, {29, 16}, {30, 16}, {31, 17}, {52, 17},
    };
    for (const auto& row : internalToGrade) {
        // UpdateGrade does not lower Grade, so a value left from an earlier row could hide a
        // result that is too low.
        Player().Grade = 0;
        Player().Grading.InternalGrade = row[0];
        UpdateGrade(Player());
        EXPECT_EQ(Player().Grade, row[1]) << "internal grade " << int(row[0]);
    }
}

TEST_F(RulesTest, GradeNeverFallsAndStandsStillAfterGameOver) {
    PlayerState& p = Player();
    // The internal grade is still 0 here, which alone would give grade 0.
    p.Grade = 10;
    UpdateGrade(p);
    EXPECT_EQ(p.Grade, 10);

    p.Grade = 0;
    // This internal grade would give 17 if the game were still on.
    p.Grading.InternalGrade = 31;
    p.StateFlags |= StateFlags::GameOver;
    UpdateGrade(p);
    EXPECT_EQ(p.Grade, 0);
}

}  // namespace
}  // namespace zirk::testing
