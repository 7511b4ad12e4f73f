/*
 * Scoring a lock raises the level, updates the combo and returns the points, while AdvanceLevel
 * moves the level by one without rows. A table drives ScoreClear through its formula, and the
 * remaining tests follow the combo, the level cap and the section stops. Section must agree with
 * Level in each setup, because it decides where AdvanceLevel stops and when a section closes.
 */
#include "rules/scoring.h"

#include "tests/support/rules_fixture.h"

namespace zirk::testing {
namespace {

struct ScoreCase {
    const char* Name;
    uint16_t Level;
    uint16_t Section;
    uint16_t Combo;
    uint8_t LockDelay;
    uint16_t ActiveFrames;
    uint8_t SoftDropFrames;
    uint8_t HardDropRows;
    int Rows;
    uint32_t Points;
    uint16_t LevelAfter;
    uint16_t ComboAfter;
};

// GoogleTest finds this by its name and signature; without it a failing case would be printed as
// raw bytes.
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.Name; }

// Points are (a quarter of the new level, rounded up, plus soft drop frames plus twice the hard
// drop rows) * combo * rows, plus half the new level rounded up, plus 7 for each frame left of the
// lock delay. From 997 the quarter uses the uncapped 1001, giving 251, while the half uses the
// capped 999, giving 500.
const ScoreCase ScoreCases[] = {
    {"first single", 0, 0, 1, 30, 30, 0, 0, 1, 2, 1, 1},
    {"four rows from 100", 100, 1, 1, 30, 40, 0, 0, 4, 780, 104, 7},
    {"soft drop on the first frame", 0, 0, 1, 30, 1, 1, 0, 1, 3 + 7 * 29, 1, 1},
    {"hard drop counts twice", 0, 0, 1, 30, 30, 0, 5, 1, 11 + 1, 1, 1},
    {"single inside a combo", 2, 0, 3, 30, 30, 0, 0, 1, 1 * 3 + 2, 3, 3},
    {"double from level 0", 0, 0, 1, 30, 30, 0, 0, 2, 1 * 3 * 2 + 1, 2, 3},
    {"nothing cleared scores nothing", 50, 0, 5, 30, 1, 9, 9, 0, 0, 50, 1},
    {"Q before the cap at 997", 997, 9, 1, 30, 30, 0, 0, 4, 251 * 7 * 4 + 500, 999, 7},
    // LockDelay 200 reads as -56: no speed bonus.
    {"lock delay read as signed", 0, 0, 1, 200, 0, 0, 0, 1, 2, 1, 1},
    // ActiveFrames 0xFFFF reads as -1: D = 31.
    {"active frames read as signed", 0, 0, 1, 30, 0xFFFF, 0, 0, 1, 2 + 7 * 31, 1, 1},
};

class ScoreClearTest : public RulesTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreClearTest, PointsLevelAndCombo) {
    const ScoreCase& c = GetParam();
    PlayerState& p = Player();
    p.Level = c.Level;
    p.Section = c.Section;
    p.Combo = c.Combo;
    p.PreviousCombo = c.Combo;
    p.LockDelay = c.LockDelay;
    p.ActiveFrames = c.ActiveFrames;
    // The drop counts are read from the global Input, not from the player.
    Input.SoftDropFrames[0] = c.SoftDropFrames;
    Input.HardDropRows[0] = c.HardDropRows;

    EXPECT_EQ(ScoreClear(p, c.Rows), c.Points);
    EXPECT_EQ(p.Level, c.LevelAfter);
    EXPECT_EQ(p.Combo, c.ComboAfter);
}

INSTANTIATE_TEST_SUITE_P(Examples, ScoreClearTest, ::testing::ValuesIn(ScoreCases),
                         CaseName());

// A clear changes the combo by 2 * rows - 2, so a single keeps it and a double adds 2.
TEST_F(RulesTest, ComboRunsThroughSinglesAndResetsOnAnEmptyLock) {
    PlayerState& p = Player();
    EXPECT_EQ(ScoreClear(p, 2), 7u);  // level 2, combo 3
    EXPECT_EQ(ScoreClear(p, 1), 5u);  // ceil(3 / 4) * 3 + ceil(3 / 2)
    EXPECT_EQ(p.Combo, 3);
    EXPECT_EQ(ScoreClear(p, 0), 0u);
    EXPECT_EQ(p.Combo, 1);
    EXPECT_EQ(p.Level, 3);
}

TEST_F(RulesTest, CapOnlyUnderMaster) {
    PlayerState& p = Player();
    // Without the mode flag, 997 + 4 is not cut to 999.
    p.ModeFlags = 0;
    p.Level = 997;
    p.Section = 9;
    ScoreClear(p, 4);
    EXPECT_EQ(p.Level, 1001);
}

// Clearing a row is what gets past the stop at 99.
TEST_F(RulesTest, SingleAtTheSectionStopClosesTheSection) {
    PlayerState& p = Player();
    p.Level = 99;
    ScoreClear(p, 1);
    EXPECT_EQ(p.Level, 100);
    EXPECT_EQ(p.Section, 1);
}

struct AdvanceCase {
    uint16_t Level;
    uint16_t Section;
    uint16_t LevelAfter;
};

// A level ending in 99 waits for a cleared row. Section 9 stops one earlier, at 998, so that 999
// also needs one.
TEST_F(RulesTest, AdvanceLevelStopsBeforeEachSectionEnd) {
    const AdvanceCase cases[] = {
        {0, 0, 1}, {98, 0, 99}, {99, 0, 99}, {100, 1, 101}, {198, 1, 199},
        {199, 1, 199}, {899, 8, 899}, {997, 9, 998}, {998, 9, 998},
    };
    for (const AdvanceCase& c : cases) {
        Player().Level = c.Level;
        Player().Section = c.Section;
        AdvanceLevel(Player());
        EXPECT_EQ(Player().Level, c.LevelAfter) << "from " << c.Level;
    }
}

TEST_F(RulesTest, AdvanceLevelDoesNothingAfterGameOver) {
    // With the game running this level would move on to 11.
    Player().Level = 10;
    Player().StateFlags |= StateFlags::GameOver;
    AdvanceLevel(Player());
    EXPECT_EQ(Player().Level, 10);
}

}  // namespace
}  // namespace zirk::testing
