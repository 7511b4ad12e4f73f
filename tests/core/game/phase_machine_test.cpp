/*
 * Drives the player's phases frame by frame and checks the clock, the phase changes, the held keys
 * and the queued views. Clock tests dispatch one record in a phase without a handler, so that
 * nothing but the frame's common rules can change it. The full-game tests go through UpdatePlayer
 * instead and start from a request, setting the keys before each update. All of them work on
 * global players, input and draw queue, which is why the fixture resets state around each test.
 */
#include "tests/support/game_fixture.h"
#include "game/phase_machine.h"
#include "render/draw_queue.h"

namespace zirk::testing {
namespace {

class PhaseMachineTest : public GameTest {
protected:
    // The draw queue is a global that other tests may have filled. It is emptied after the base
    // set-up and again before the base tear-down, so its entries do not outlive the test.
    void SetUp() override {
        GameTest::SetUp();
        Draws = DrawQueue{};
    }
    void TearDown() override {
        Draws = DrawQueue{};
        GameTest::TearDown();
    }
    // A phase without a handler: only the clock rule acts.
    static constexpr uint8_t Idle = 0;

    static bool ClockIs(int minutes, int seconds, int frames) {
        const GameClock& c = P().Clock;
        return c.Minutes == minutes && c.Seconds == seconds && c.Frames == frames;
    }
};

TEST_F(PhaseMachineTest, ClockStopsAtFortyThirtyNineFiftyNine) {
    P().Phase = Idle;
    P().Clock = {40, 39, 58};
    // The first dispatch reaches the limit, 40:39:59; the second must leave it there rather than
    // carry into 40:40:00.
    DispatchPhase(P());
    EXPECT_TRUE(ClockIs(40, 39, 59));
    DispatchPhase(P());
    EXPECT_TRUE(ClockIs(40, 39, 59));
}

TEST_F(PhaseMachineTest, LateGameStartsOnTheFrameAfterFifteenMinutes) {
    P().Phase = Idle;
    // One frame short of 15 minutes, so the step also carries through both seconds and minutes.
    P().Clock = {14, 59, 59};
    DispatchPhase(P());
    EXPECT_TRUE(ClockIs(15, 0, 0));
    // The frame that brings the clock to 15:00:00 does not set the flag yet; the next one does, as
    // it starts with the limit already reached.
    EXPECT_EQ(P().ModeFlags & ModeFlags::LateGame, 0);
    DispatchPhase(P());
    EXPECT_TRUE(ClockIs(15, 0, 1));
    EXPECT_EQ(P().ModeFlags, ModeFlags::PlayerZero | ModeFlags::LateGame);
}

TEST_F(PhaseMachineTest, LateGameNeedsARunningClock) {
    P().Phase = Idle;
    P().Clock = {20, 0, 0};
    // Level 999 stops the clock, and the late game must then stay off even though 20 minutes are
    // past the limit.
    P().Level = 999;
    DispatchPhase(P());
    EXPECT_TRUE(ClockIs(20, 0, 0));
    EXPECT_EQ(P().ModeFlags & ModeFlags::LateGame, 0);
}

TEST_F(PhaseMachineTest, ClockStandsStillOnGameOverAndFromLevel999) {
    struct Case {
        uint16_t level;
        uint32_t extraFlags;
        bool runs;
    };
    // 998 and 999 lie on either side of the level limit; the last row shows that GameOver stops
    // the clock by itself, at level 0.
    const Case cases[] = {
        {998, 0, true},
        {999, 0, false},
        {1000, 0, false},
        {0, StateFlags::GameOver, false},
    };
    for (const Case& c : cases) {
        P().Phase = Idle;
        P().Clock = {};
        P().Level = c.level;
        P().StateFlags = StateFlags::Playing | c.extraFlags;
        DispatchPhase(P());
        // A stopped clock stays at 0:00:00, so this comparison is true just when the clock has run
        // one frame.
        EXPECT_EQ(ClockIs(0, 0, 1), c.runs) << c.level << " " << c.extraFlags;
    }
}

TEST_F(PhaseMachineTest, GameRunsReadySpawnActiveLockAndEntryDelayWithTheClockFromSpawn) {
    Players[0] = InitPlayer(0, ModeFlags::PlayerZero, StateFlags::Playing | StateFlags::StartRequest);
    Players[1] = InitPlayer(1, ModeFlags::PlayerOne, 0);
    int frame = 0;
    // One frame as the game plays it: keys first, then both players, with no key held.
    auto step = [&] {
        ++frame;
        Keys(0);
        UpdatePlayer(Players[0]);
        UpdatePlayer(Players[1]);
    };

    for (int i = 0; i < 100; ++i) step();  // the whole intro, including the frame that leaves it
    EXPECT_EQ(P().Phase, GamePhase::Spawn);
    EXPECT_TRUE(ClockIs(0, 0, 0));

    step();  // first counted frame
    EXPECT_EQ(P().Phase, GamePhase::Active);
    EXPECT_EQ(P().CurrentPiece, PieceType::J);
    EXPECT_TRUE(ClockIs(0, 0, 1));
    EXPECT_EQ(P().StateFlags & (StateFlags::ShowPiece | StateFlags::ShowGhost),
              StateFlags::ShowPiece | StateFlags::ShowGhost);

    int activeFrames = 0;
    // The cap of 100 turns a phase that never ends into a failed count instead of an endless loop.
    while (P().Phase == GamePhase::Active && activeFrames < 100) {
        step();
        ++activeFrames;
    }
    // 30 is also the LockDelay a new record starts with.
    EXPECT_EQ(activeFrames, 30);  // untouched, it locks on its 30th frame
    EXPECT_EQ(P().ActiveFrames, 30);
    EXPECT_EQ(P().Phase, GamePhase::Lock);
    EXPECT_EQ(P().StateFlags & StateFlags::ShowGhost, 0u);
    EXPECT_NE(P().StateFlags & StateFlags::ShowPiece, 0u);

    step();  // Lock: the view goes, the blocks are written, nothing cleared
    EXPECT_EQ(P().StateFlags & StateFlags::ShowPiece, 0u);
    EXPECT_EQ(P().Phase, GamePhase::EntryDelay);
    // A freshly locked cell carries the JustLocked mark on top of its piece type, so comparing
    // with the bare type would fail.
    EXPECT_EQ(Playfields[0].At(2, 4).Kind, CellKind::JustLocked | PieceType::J);  // J rests flat on the floor

    int entryFrames = 0;
    while (P().Phase == GamePhase::EntryDelay && entryFrames < 100) {
        step();
        ++entryFrames;
    }
    EXPECT_EQ(entryFrames, 25);
    EXPECT_EQ(P().Phase, GamePhase::PreSpawn);
    step();
    EXPECT_EQ(P().Phase, GamePhase::Spawn);
    step();
    EXPECT_EQ(P().Phase, GamePhase::Active);
    EXPECT_EQ(P().CurrentPiece, PieceType::I);
    // Intro, Spawn, Active, Lock, EntryDelay, PreSpawn and the second Spawn, in that order: 159
    // frames. Without the 100 of the intro that leaves the 59 on the clock below.
    EXPECT_EQ(frame, 100 + 1 + 30 + 1 + 25 + 1 + 1);
    EXPECT_TRUE(ClockIs(0, 0, 59));  // every frame from the first Spawn on

    EXPECT_TRUE(Players[1].Clock.Frames == 0 && Players[1].Phase == GamePhase::Ready);
}

TEST_F(PhaseMachineTest, LeftHeldThroughTheIntroShiftsTheFirstPieceAtOnceAndEveryFrame) {
    Players[0] = InitPlayer(0, ModeFlags::PlayerZero, StateFlags::Playing | StateFlags::StartRequest);
    for (int i = 0; i < 100; ++i) {
        Keys(KeyBits::Left);
        UpdatePlayer(P());
    }
    // Holding the key counts up during the intro as well, so the wait before repeated shifting is
    // already over when the piece appears.
    EXPECT_EQ(P().ShiftTimer, 100);
    Keys(KeyBits::Left);
    UpdatePlayer(P());  // Spawn
    ASSERT_EQ(P().Phase, GamePhase::Active);
    // Three frames, three columns: 3, 2, 1. A repeat delay still running would leave the piece in
    // place on some of them.
    for (int16_t column = 3; column >= 1; --column) {
        Keys(KeyBits::Left);
        UpdatePlayer(P());
        EXPECT_EQ(P().PieceX, column);
    }
}

TEST_F(PhaseMachineTest, DownReleasedIsSetOnAnyDispatchedFrameWithDownUp) {
    P().Phase = GamePhase::EntryDelay;
    P().PhaseTimer = 20;
    Keys(KeyBits::Down);
    DispatchPhase(P());
    EXPECT_EQ(Input.DownReleased[0], 0);
    // Any frame without Down sets the mark, even with another key held; pressing Down again does
    // not clear it.
    Keys(KeyBits::Left);
    DispatchPhase(P());
    EXPECT_EQ(Input.DownReleased[0], 1);
    Keys(KeyBits::Down);
    DispatchPhase(P());
    EXPECT_EQ(Input.DownReleased[0], 1);  // kept while held
}

TEST_F(PhaseMachineTest, DisplayQueuesTheViewsItsStateBitsAskFor) {
    P().CurrentPiece = PieceType::T;
    P().StateFlags = StateFlags::ShowWell;
    DisplayPlayer(P());
    // The well alone gives the base count, so the cases below need not know how many entries it
    // takes.
    const int well = Draws.Count;
    ASSERT_GT(well, 0);

    struct Case {
        uint32_t flags;
        uint16_t modeFlags;
        uint16_t level;
        int pieceViews;
    };
    // At level 500 the ghost still shows under the PlayerZero flags; with no mode flags it shows
    // at 99 but not at 100.
    const Case cases[] = {
        {StateFlags::ShowPiece, ModeFlags::PlayerZero, 0, 1},
        {StateFlags::ShowPiece | StateFlags::ShowNext | StateFlags::ShowGhost, ModeFlags::PlayerZero, 500, 3},
        {StateFlags::ShowGhost, 0, 99, 1},
        {StateFlags::ShowGhost, 0, 100, 0},  // without Master the ghost goes at level 100
    };
    for (const Case& c : cases) {
        // Count grows with each display, so the queue must be emptied for every case.
        Draws = DrawQueue{};
        P().StateFlags = StateFlags::ShowWell | c.flags;
        P().ModeFlags = c.modeFlags;
        P().Level = c.level;
        DisplayPlayer(P());
        // Each piece view queues four entries, so three views give the well's count plus 12.
        EXPECT_EQ(Draws.Count, well + 4 * c.pieceViews) << c.flags << " level " << c.level;
    }
}

}  // namespace
}  // namespace zirk::testing
