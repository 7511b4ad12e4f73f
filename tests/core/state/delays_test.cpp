/*
 * The functions that enter a phase also load its timer, and these tests check the lengths they
 * choose by level, by the late game flag and by whether rows were cleared. From level 500 on the
 * lengths come from tables; below that they are fixed or left as they were. Each check restarts
 * the player first, since entering one phase leaves values behind for the next.
 */
#include "tests/support/state_fixture.h"
#include "state/delays.h"

namespace zirk::testing {
namespace {

class DelaysTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        StartPlayerZero();
    }
};

struct DelayCase {
    uint16_t level;
    bool lateGame;
    int lock, lineClear, entryWithoutRows, entryAfterRows;
};

// The pairs around each step show that it comes after the round number: 600 still has the values
// of 500, and 601 brings the next ones. With the late game flag the level no longer matters, so 0
// and 950 agree.
TEST_F(DelaysTest, DelaysByLevel) {
    const DelayCase cases[] = {
        {0, false, 30, 40, 25, 25},
        {499, false, 30, 40, 25, 25},
        {500, false, 30, 25, 25, 25},
        {600, false, 30, 25, 25, 25},
        {601, false, 30, 16, 25, 16},
        {700, false, 30, 16, 25, 16},
        {701, false, 30, 12, 16, 12},
        {800, false, 30, 12, 16, 12},
        {801, false, 30, 6, 12, 6},
        {900, false, 30, 6, 12, 6},
        {901, false, 17, 6, 12, 6},
        {999, false, 17, 6, 12, 6},
        {0, true, 15, 12, 12, 12},
        {950, true, 15, 12, 12, 12},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << (c.lateGame ? " late" : ""));
        // LockDelay outlasts its phase, so a case at a low level would otherwise inherit the delay
        // of the case before.
        auto fresh = [&] {
            StartPlayerZero();
            P().Level = c.level;
            if (c.lateGame) P().ModeFlags |= ModeFlags::LateGame;
        };
        fresh();
        EnterActive(P());
        EXPECT_EQ(P().Phase, GamePhase::Active);
        EXPECT_EQ(P().LockDelay, c.lock);
        EXPECT_EQ(P().LockTimer, c.lock);

        fresh();
        EnterLineClear(P());
        EXPECT_EQ(P().Phase, GamePhase::LineClear);
        EXPECT_EQ(P().PhaseTimer, c.lineClear);

        fresh();
        EnterEntryDelay(P(), false);
        EXPECT_EQ(P().Phase, GamePhase::EntryDelay);
        EXPECT_EQ(P().PhaseTimer, c.entryWithoutRows);

        fresh();
        EnterEntryDelay(P(), true);
        EXPECT_EQ(P().PhaseTimer, c.entryAfterRows);
    }
}

// Entry 499 belongs to level 999, the tables being counted from level 500.
TEST_F(DelaysTest, TablesEndWithLevelNineNineNineRepeated) {
    EXPECT_EQ(LockDelayTable[500], LockDelayTable[499]);
    EXPECT_EQ(LineClearTable[500], LineClearTable[499]);
    EXPECT_EQ(EntryDelayTable[500], EntryDelayTable[499]);
}

TEST_F(DelaysTest, EnteringActiveShowsThePieceAndZeroesItsCounters) {
    Input.SoftDropFrames[0] = 9;
    Input.HardDropRows[0] = 4;
    P().ActiveFrames = 50;
    P().Level = 1200;
    P().LockDelay = 17;  // kept from an earlier piece; only levels from 500 look it up
    EnterActive(P());
    // Entering the phase cuts the level to 999 before looking up the delay.
    EXPECT_EQ(P().Level, 999);
    EXPECT_EQ(P().StateFlags & (StateFlags::ShowPiece | StateFlags::ShowGhost),
              StateFlags::ShowPiece | StateFlags::ShowGhost);
    EXPECT_EQ(Input.SoftDropFrames[0], 0);
    EXPECT_EQ(Input.HardDropRows[0], 0);
    EXPECT_EQ(P().ActiveFrames, 0);

    P().Level = 400;
    EnterActive(P());
    // Level 400 does not bring back 30: the stored 17 stays, and the timer is started from it.
    EXPECT_EQ(P().LockDelay, 17);
    EXPECT_EQ(P().LockTimer, 17);
}

}  // namespace
}  // namespace zirk::testing
