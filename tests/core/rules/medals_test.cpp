/*
 * Each medal has an update function that reads the player's counters and raises a grade from 0 to
 * 3 in Medals. The tests set the counters by hand, call one function and check the grade with
 * whatever the function counts or resets. Grades do not go down, so a test that wants to see a low
 * grade after a high one must zero it first. Section times and rotation averages also depend on
 * Level, which decides when a section is over.
 */
#include "rules/medals.h"

#include "tests/support/rules_fixture.h"

namespace zirk::testing {
namespace {

constexpr GameClock ClockOf(uint8_t minutes, uint8_t seconds, uint8_t frames) {
    return GameClock{minutes, seconds, frames};
}

// Times below the target earn 3, up to 299 frames over it 2, and up to 599 over it 1. At 60 frames
// a second the steps are five seconds apart, and each boundary value belongs to the lower grade.
TEST_F(RulesTest, SectionTimeMedalThresholds) {
    const uint32_t t = SectionTarget;
    const struct {
        uint32_t Frames;
        uint8_t Medal;
    } cases[] = {
        {t - 1, 3}, {t, 2}, {t + 299, 2}, {t + 300, 1}, {t + 599, 1}, {t + 600, 0},
    };
    for (const auto& c : cases) {
        // Without this reset the 3 from the first case would hide all the grades after it.
        Player().Medals[Medal::SectionTime] = 0;
        UpdateSectionTimeMedal(Player(), c.Frames);
        EXPECT_EQ(Player().Medals[Medal::SectionTime], c.Medal) << c.Frames << " frames";
    }
}

TEST_F(RulesTest, SectionTimeMedalKeepsTheBestSection) {
    const uint32_t sections[] = {SectionTarget + 400, SectionTarget - 10, SectionTarget + 700};
    // The first section alone is worth 1, the second lifts the medal to 3, and the third, worth
    // nothing, leaves it there.
    const uint8_t medals[] = {1, 3, 3};
    for (int i = 0; i < 3; ++i) {
        UpdateSectionTimeMedal(Player(), sections[i]);
        EXPECT_EQ(Player().Medals[Medal::SectionTime], medals[i]);
    }
}

TEST_F(RulesTest, ClosingASectionTimesItFromThePreviousClose) {
    PlayerState& p = Player();
    p.Grading.SectionStart = ClockOf(0, 10, 0);
    p.Clock = ClockOf(1, 40, 30);  // 1:30:30 after the start: 5430 frames
    // Level 102 is past the end of section 0 at 100; a clear of several rows can jump over the
    // exact number.
    p.Level = 102;
    CloseSections(p);
    EXPECT_EQ(p.Section, 1);
    EXPECT_EQ(ClockFrames(p.Grading.SectionTimes[0]), 5430u);
    // The start moves to the closing time, so the next section is measured from 1:40:30.
    EXPECT_EQ(ClockFrames(p.Grading.SectionStart), ClockFrames(p.Clock));
    EXPECT_EQ(p.Medals[Medal::SectionTime], 2);

    // Not yet at the next end: nothing closes.
    p.Clock = ClockOf(2, 0, 0);
    // Level 102 is still short of 200, so a later clock makes no difference.
    CloseSections(p);
    EXPECT_EQ(p.Section, 1);
    EXPECT_EQ(ClockFrames(p.Grading.SectionTimes[1]), 0u);
}

TEST_F(RulesTest, TheLastSectionClosesAt999AndStaysSection9) {
    PlayerState& p = Player();
    p.Section = 9;
    p.Grading.SectionStart = ClockOf(12, 0, 0);
    p.Clock = ClockOf(13, 0, 0);
    // Section 9 ends at 999, not 1000, and any level from there on closes it. The section number
    // stays at 9 because there is no next one to enter.
    p.Level = 1001;
    CloseSections(p);
    EXPECT_EQ(p.Section, 9);
    EXPECT_EQ(ClockFrames(p.Grading.SectionTimes[9]), 3600u);
    EXPECT_EQ(p.Medals[Medal::SectionTime], 3);
}

TEST_F(RulesTest, SectionsStandStillAfterGameOver) {
    PlayerState& p = Player();
    // With the game running, this level would close section 0, and a time of one minute would earn
    // a medal.
    p.Level = 100;
    p.Clock = ClockOf(1, 0, 0);
    p.StateFlags |= StateFlags::GameOver;
    CloseSections(p);
    EXPECT_EQ(p.Section, 0);
    EXPECT_EQ(p.Medals[Medal::SectionTime], 0);
}

TEST_F(RulesTest, SkillMedalAtTheTenthTwentiethAndThirtyFifthFourRowClear) {
    for (int clear = 1; clear <= 40; ++clear) {
        UpdateSkillMedal(Player());
        // The counter goes on to 40 although the grade has stood at 3 since the 35th clear.
        const uint8_t expected = clear >= 35 ? 3 : clear >= 20 ? 2 : clear >= 10 ? 1 : 0;
        ASSERT_EQ(Player().Medals[Medal::SKill], expected) << "clear " << clear;
    }
    EXPECT_EQ(Player().FourRowClearCount, 40);
}

TEST_F(RulesTest, ComboMedalAtChainsFourFiveAndSeven) {
    // The array is indexed by chain length and entry 0 is not read. Chain 6 still earns 2, as the
    // next step is at 7.
    const uint8_t medalAtChain[] = {0, 0, 0, 0, 1, 2, 2, 3, 3};
    for (uint8_t chain = 1; chain <= 8; ++chain) {
        Player().ChainCount = chain;
        UpdateComboMedal(Player());
        EXPECT_EQ(Player().Medals[Medal::COmbo], medalAtChain[chain]) << "chain " << int(chain);
    }
    // A new, shorter run never lowers it.
    Player().ChainCount = 4;
    UpdateComboMedal(Player());
    EXPECT_EQ(Player().Medals[Medal::COmbo], 3);
}

// Each lock that leaves no blocks raises the medal by one until it reaches 3. The lock with 4
// blocks changes nothing and does not break the count.
TEST_F(RulesTest, AllClearMedalCountsUpToGold) {
    const struct {
        uint16_t Blocks;
        uint8_t Medal;
    } locks[] = {{0, 1}, {4, 1}, {0, 2}, {0, 3}, {0, 3}};
    for (const auto& lock : locks) {
        Player().BlockCount = lock.Blocks;
        UpdateAllClearMedal(Player());
        EXPECT_EQ(Player().Medals[Medal::AllClear], lock.Medal);
    }
}

// Reaching 150 blocks sets the pending bit, and dropping to 70 or fewer clears it and counts one
// recovery. In between the bit holds, so 80 and then 160 belong to the same climb. Recoveries 1, 2
// and 4 give grades 1, 2 and 3. Once the grade is 3 the function stops tracking, which is why the
// last 150 leaves the bit clear.
TEST_F(RulesTest, RecoveryCountsAClimbTo150AndADescentTo70) {
    const struct {
        uint16_t Blocks;
        bool Pending;
        uint8_t Recoveries;
        uint8_t Medal;
    } locks[] = {
        {149, false, 0, 0}, {150, true, 0, 0}, {80, true, 0, 0}, {160, true, 0, 0}, {70, false, 1, 1},
        {150, true, 1, 1},  {10, false, 2, 2}, {151, true, 2, 2}, {0, false, 3, 2},  {150, true, 3, 2},
        {70, false, 4, 3},  {150, false, 4, 3}, {0, false, 4, 3},
    };
    for (const auto& lock : locks) {
        Player().BlockCount = lock.Blocks;
        UpdateRecoveryMedal(Player());
        EXPECT_EQ((Player().MedalFlags & MedalFlagBits::RecoveryPending) != 0, lock.Pending) << lock.Blocks;
        EXPECT_EQ(Player().RecoveryCount, lock.Recoveries) << lock.Blocks;
        EXPECT_EQ(Player().Medals[Medal::REcovery], lock.Medal) << lock.Blocks;
    }
}

TEST_F(RulesTest, RecoveryLeavesTheOtherMedalFlagsAlone) {
    // MedalFlags is shared, so finishing a recovery must clear its own bit without disturbing the
    // 0x01 next to it.
    Player().MedalFlags = 0x01 | MedalFlagBits::RecoveryPending;
    Player().BlockCount = 0;
    UpdateRecoveryMedal(Player());
    EXPECT_EQ(Player().MedalFlags, 0x01);
}

// Seven rotations add 4 to the sum. The second call finds the count at 0, adds nothing, and still
// counts a piece, which lowers the average.
TEST_F(RulesTest, RotationsCountAtMostFourAndEveryPieceCounts) {
    PlayerState& p = Player();
    p.RotationCount = 7;
    UpdateRotateMedal(p);
    EXPECT_EQ(p.RotateSum, 4);
    EXPECT_EQ(p.RotatePieces, 1);
    EXPECT_EQ(p.RotationCount, 0);
    UpdateRotateMedal(p);
    EXPECT_EQ(p.RotateSum, 4);
    EXPECT_EQ(p.RotatePieces, 2);
}

TEST_F(RulesTest, RotateSumStopsGrowingPast3000) {
    PlayerState& p = Player();
    // The limit is tested before adding: 2999 is under 3000, so the sum may overshoot to 3002, and
    // from there it stands still.
    p.RotateSum = 2999;
    p.RotationCount = 3;
    UpdateRotateMedal(p);
    EXPECT_EQ(p.RotateSum, 3002);
    p.RotationCount = 3;
    UpdateRotateMedal(p);
    EXPECT_EQ(p.RotateSum, 3002);
}

// Sections end at levels 300, 700 and 999, and each is judged by the sum times ten divided by the
// pieces, in whole numbers. The first gives 100 / 10 = 10, too low for a medal. The second gives
// 50 / 4 = 12, which is enough, and the grade becomes the section's number plus one, skipping 1.
// Sum and pieces restart with each section, so poor early play does not count later.
TEST_F(RulesTest, RotateMedalJumpsToTheSectionThatReachesTheAverage) {
    PlayerState& p = Player();
    // Section 0: ten pieces of one rotation, the last at level 300: average 1.0.
    for (int piece = 0; piece < 10; ++piece) {
        p.Level = piece == 9 ? 300 : 290;
        p.RotationCount = 1;
        UpdateRotateMedal(p);
    }
    EXPECT_EQ(p.RotateSection, 1);
    EXPECT_EQ(p.Medals[Medal::ROtate], 0);
    EXPECT_EQ(p.RotateSum, 0);
    EXPECT_EQ(p.RotatePieces, 0);

    // Section 1: four pieces of 1, 1, 1 and 2 rotations (sum 5 x 10 / 4 = 12), ending at 700.
    const uint16_t rotations[] = {1, 1, 1, 2};
    for (int piece = 0; piece < 4; ++piece) {
        p.Level = piece == 3 ? 700 : 500;
        p.RotationCount = rotations[piece];
        UpdateRotateMedal(p);
    }
    EXPECT_EQ(p.RotateSection, 2);
    EXPECT_EQ(p.Medals[Medal::ROtate], 2);
}

// At grade 3 the function leaves early: neither pieces nor section move, even at level 999. The
// rotation count is still zeroed so that it cannot carry over to the next piece.
TEST_F(RulesTest, RotateMedalAtGoldOnlyResetsTheCount) {
    PlayerState& p = Player();
    p.Medals[Medal::ROtate] = 3;
    p.RotationCount = 2;
    p.Level = 999;
    UpdateRotateMedal(p);
    EXPECT_EQ(p.RotationCount, 0);
    EXPECT_EQ(p.RotatePieces, 0);
    EXPECT_EQ(p.RotateSection, 0);
}

TEST_F(RulesTest, RotateMedalPastTheLastSectionJudgesNothing) {
    PlayerState& p = Player();
    // After three sections nothing remains to judge, so four rotations at level 999 earn nothing.
    p.RotateSection = 3;
    p.Medals[Medal::ROtate] = 1;
    p.Level = 999;
    p.RotationCount = 4;
    UpdateRotateMedal(p);
    EXPECT_EQ(p.RotateSection, 3);
    EXPECT_EQ(p.Medals[Medal::ROtate], 1);
    EXPECT_EQ(p.RotationCount, 0);
}

}  // namespace
}  // namespace zirk::testing
