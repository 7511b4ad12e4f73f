/*
 * Plays the game loop against a scripted console and checks what reaches that console and what the
 * globals hold afterwards. RecordingHost numbers its key samples from 1, answers them from hooks
 * and event lists, and keeps a copy of the grids and reports it is handed. The game's state lives
 * in globals such as Players, GameScreen, FrameCounter and TickSeed, so the fixture resets them
 * around a test, and a second game started inside one test needs its own reset first. With tick
 * count and keys fixed a game repeats itself, which lets checks compare two runs.
 */
#include "host/main_loop.h"
#include "host/program_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/init_player.h"
#include "state/input_state.h"
#include "state/player_state.h"
#include "state/game_records.h"
#include "host/console_host.h"
#include "host/control_events.h"
#include "host/key_record.h"
#include "host/report.h"
#include "host/running.h"
#include "render/draw_queue.h"
#include "render/screen_buffer.h"

namespace zirk {
namespace {

// Records what the loop hands the console; keys and events come from per-frame hooks.
class RecordingHost : public ConsoleHost {
public:
    void Open() override {
        ++opens;
        // The loop looks at Running after Open, so a 0 stored here stops the game before its first
        // frame.
        Running = runningAfterOpen;
    }
    void Close() override { ++closes; }
    uint32_t GetTickCount() override { return tickCount; }
    void WaitForFrame() override { ++waits; }
    void SampleKeys() override {
        // Counted before it is used: the first sample is number 1, which is why 0 in escapeAt can
        // mean no Escape.
        ++samples;
        Keys[0] = keys ? keys(samples) : 0;
        Keys[1] = 0;
        // Emptied first, so an event is delivered by one sample and not repeated by the next. When
        // a sample carries both keys, Escape is added ahead of Pause.
        Controls.Clear();
        if (escapeAt == samples && (escapeInGame == 0 || escapeInGame == game)) Controls.Add(ControlEvent::Escape);
        for (uint32_t at : pauseAt) {
            if (at == samples) Controls.Add(ControlEvent::Pause);
        }
    }
    void Present(const ScreenBuffer& screen) override {
        // The size plus one is the number of the Present under way: with throwAtPresent at 3, two
        // grids are kept and the third call throws.
        if (throwAtPresent == presented.size() + 1) throw std::runtime_error("console lost");
        presented.push_back(screen);
    }
    void ShowReport(const char16_t* text) override { reports.emplace_back(text); }
    void KeepReport(const char16_t* text) override { kept.emplace_back(text); }
    // Called between games. gamesWanted includes the game just ended, so a value of 3 answers yes
    // twice and then no.
    bool PlayAgain() override {
        if (gamesWanted <= 1) return false;
        --gamesWanted;
        ++game;
        // Read before the next game starts, while TickSeed still belongs to the game that ended.
        seeds.push_back(TickSeed);
        // Sample numbers restart with the game, so escapeAt counts from the start of the game that
        // escapeInGame picks.
        samples = 0;
        // Moves the clock on so that the next game takes a different seed: 40, then 41, then 42.
        ++tickCount;
        return true;
    }

    uint8_t runningAfterOpen = 1;
    uint32_t tickCount = 0;
    std::function<uint8_t(uint32_t frame)> keys;
    uint32_t escapeAt = 0;        // frame whose sample delivers Escape; 0 never
    std::vector<uint32_t> pauseAt;  // samples that deliver a pause key
    size_t throwAtPresent = 0;    // frame whose Present throws; 0 never
    int opens = 0, closes = 0;
    // PlayAgain zeroes samples but leaves waits alone, so over several games the two differ.
    uint32_t waits = 0, samples = 0;
    std::vector<ScreenBuffer> presented;
    std::vector<std::u16string> reports;
    std::vector<std::u16string> kept;
    int gamesWanted = 1;          // games to play before the player declines another
    int game = 1;
    int escapeInGame = 0;         // the game escapeAt applies to; 0 every game
    std::vector<uint32_t> seeds;  // TickSeed of each game that was followed by another
};

// Clears the globals on both sides of a test: before, against leftovers of an earlier one, and
// after, so that this one leaves none.
class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameGlobals(); }
    void TearDown() override { ResetGameGlobals(); }
};

bool Shows(const ScreenBuffer& screen, char16_t character) {
    for (const CharInfo& cell : screen.Cells) {
        if (cell.Char == character) return true;
    }
    return false;
}

bool AllCells(const ScreenBuffer& screen, CharInfo expected) {
    for (const CharInfo& cell : screen.Cells) {
        if (cell.Char != expected.Char || cell.Attributes != expected.Attributes) return false;
    }
    return true;
}

constexpr char16_t WellCorner = u'\u2554';  // the well frame's top left corner

// Frames until player 0 tops out with no key held, found by running the game once.
uint32_t FramesToTopOut() {
    // Reset here and again before returning, so a caller may start its own game straight away. The
    // host keeps tick count 0, and the result holds for a game with that seed and no keys.
    ResetGameGlobals();
    RecordingHost host;
    // The limit keeps a game that fails to top out from running on: it would end with FrameLimit
    // and fail here.
    EXPECT_EQ(RunGame(host, 20000), GameEnd::GameOver);
    const uint32_t frames = host.samples;
    ResetGameGlobals();
    return frames;
}

TEST_F(MainLoopTest, StartUpMakesBothPlayersFromTheTickCount) {
    RecordingHost host;
    host.tickCount = 0x1234ABCD;
    // With no frame run, the players are seen exactly as start-up made them.
    host.runningAfterOpen = 0;
    EXPECT_EQ(RunGame(host), GameEnd::Stopped);

    EXPECT_EQ(TickSeed, 0x1234ABCDu);
    EXPECT_EQ(Players[0].StateFlags, 0x12004u);  // Playing, StartRequest, ShowWell
    EXPECT_EQ(Players[0].ModeFlags, 0x0032);
    EXPECT_EQ(Players[1].StateFlags, 0x10000u);  // ShowWell only
    EXPECT_EQ(Players[1].ModeFlags, 0x0242);
    // Built while TickSeed still holds the host's tick count, so both records come from the same
    // starting state.
    const PlayerState expected = InitPlayer(1, 0x0242, 0);
    EXPECT_EQ(Players[1].RandomSeed, expected.RandomSeed);
    EXPECT_EQ(Players[1].NextPiece, expected.NextPiece);
}

TEST_F(MainLoopTest, RunningAlreadyZeroRunsNoFramesAndCloses) {
    RecordingHost host;
    host.runningAfterOpen = 0;
    EXPECT_EQ(RunGame(host), GameEnd::Stopped);
    EXPECT_EQ(host.opens, 1);
    EXPECT_EQ(host.closes, 1);
    // Zero waits show that Running is tested ahead of the first frame's wait, not after it. Open
    // and Close still pair up.
    EXPECT_EQ(host.waits, 0u);
    EXPECT_EQ(host.samples, 0u);
    EXPECT_TRUE(host.presented.empty());
    EXPECT_EQ(FrameCounter, 0u);
}

// A host that cannot block drives the frames itself: the same game, frame for frame, as
// the loop gives, with the report from the frame that finds the top-out.
TEST_F(MainLoopTest, FramesDrivenOneAtATimePlayTheLoopsGame) {
    // Frame 77 divides by both 7 and 11 and gives 0x10, because the test for 7 comes first.
    const auto keys = [](uint32_t frame) -> uint8_t { return frame % 7 == 0 ? 0x10 : frame % 11 == 0 ? 0x08 : 0; };
    RecordingHost looped;
    looped.keys = keys;
    ASSERT_EQ(RunGame(looped, 20000), GameEnd::GameOver);
    // A copy, since the reset below clears Players[0] before the second game.
    const PlayerState loopedPlayer = Players[0];

    ResetGameGlobals();
    RecordingHost driven;
    driven.keys = keys;
    ASSERT_TRUE(StartGame(driven));
    FrameOutcome outcome = FrameOutcome::Continue;
    uint32_t frames = 0;
    // Counts the frame that returns GameOver too, so the total can be compared with the loop's
    // samples. The bound ends a game that would otherwise not stop.
    while (outcome == FrameOutcome::Continue && frames < 20000) {
        outcome = RunFrame(driven);
        ++frames;
    }
    // Whoever drives the frames must call EndGame, even after GameOver; the single close checked
    // at the end comes from it.
    EndGame(driven);
    EXPECT_EQ(outcome, FrameOutcome::GameOver);
    EXPECT_EQ(frames, looped.samples);
    EXPECT_EQ(driven.reports, looped.reports);
    EXPECT_EQ(Players[0].Score, loopedPlayer.Score);
    EXPECT_EQ(Players[0].Level, loopedPlayer.Level);
    EXPECT_EQ(Players[0].BlockCount, loopedPlayer.BlockCount);
    ASSERT_EQ(driven.presented.size(), looped.presented.size());
    EXPECT_EQ(std::memcmp(&driven.presented.back(), &looped.presented.back(), sizeof(ScreenBuffer)), 0);
    EXPECT_EQ(driven.closes, 1);
}

// The well is queued by player 0's display step of frame 1, drawn in frame 2 and written
// to the console in frame 3.
TEST_F(MainLoopTest, QueuedInFrameNIsDrawnInNPlusOneAndPresentedInNPlusTwo) {
    RecordingHost host;
    EXPECT_EQ(RunGame(host, 3), GameEnd::FrameLimit);
    ASSERT_EQ(host.presented.size(), 3u);
    // The three grids reveal the order inside a frame: present the grid, then draw the queue into
    // it, then let the players queue anew. Frame 1 thus presents the grid left by the reset, and
    // frame 2 presents the background that frame 1 drew.
    EXPECT_TRUE(AllCells(host.presented[0], CharInfo{0, 0})) << "frame 1 shows the all-zero grid";
    EXPECT_TRUE(AllCells(host.presented[1], BackgroundCell)) << "frame 1 drew an empty queue";
    EXPECT_TRUE(Shows(host.presented[2], WellCorner)) << "the well reaches the console in frame 3";
}

// Stopping at the limit does not present once more: after two frames the well is in GameScreen,
// but the last grid handed to the host lacks it.
TEST_F(MainLoopTest, GridAtTheEndIsTheOneDrawnInTheLastFrame) {
    RecordingHost host;
    EXPECT_EQ(RunGame(host, 2), GameEnd::FrameLimit);
    EXPECT_TRUE(Shows(GameScreen, WellCorner));
    EXPECT_FALSE(Shows(host.presented.back(), WellCorner));
}

TEST_F(MainLoopTest, EachFrameWaitsCountsAndSamplesOnce) {
    RecordingHost host;
    // The key comes in the last frame alone, so what Input holds at the end can only stem from
    // that frame's own sample.
    host.keys = [](uint32_t frame) { return static_cast<uint8_t>(frame == 4 ? 0x10 : 0); };
    EXPECT_EQ(RunGame(host, 4), GameEnd::FrameLimit);
    EXPECT_EQ(host.waits, 4u);
    EXPECT_EQ(host.samples, 4u);
    EXPECT_EQ(FrameCounter, 4u);
    EXPECT_EQ(host.closes, 1);
    // The keys of the frame reach the input state before the players run.
    EXPECT_EQ(Input.Held[0], 0x10);
    EXPECT_EQ(Input.Pressed[0], 0x10);
}

TEST_F(MainLoopTest, EscapeEndsAtTheEndOfItsFrameWithoutReport) {
    RecordingHost host;
    host.escapeAt = 5;
    EXPECT_EQ(RunGame(host, 100), GameEnd::Stopped);
    // Five samples and five presented grids: the frame that receives Escape is carried through,
    // and a sixth does not begin.
    EXPECT_EQ(host.samples, 5u);
    EXPECT_EQ(host.presented.size(), 5u);
    EXPECT_TRUE(host.reports.empty());
    EXPECT_EQ(host.closes, 1);
}

TEST_F(MainLoopTest, TopOutShowsTheReportEvenWithEscapeInTheSameFrame) {
    const uint32_t topOut = FramesToTopOut();
    // Guards the last part below: with a top-out in frame 1, topOut - 1 would be 0, which means no
    // Escape at all.
    ASSERT_GT(topOut, 1u);

    // The 0 plays without Escape for comparison; the other value puts Escape into the very frame
    // that finds the top-out. Both must end alike.
    for (const uint32_t escapeAt : {0u, topOut}) {
        ResetGameGlobals();
        RecordingHost host;
        host.escapeAt = escapeAt;
        EXPECT_EQ(RunGame(host, 20000), GameEnd::GameOver) << "escape at " << escapeAt;
        EXPECT_EQ(host.samples, topOut);
        ASSERT_EQ(host.reports.size(), 1u);
        char16_t expected[ReportCapacity];
        // Players[0] keeps its final values after RunGame returns, so the expected text can be
        // made from it here.
        FormatReport(Players[0], expected);
        EXPECT_EQ(host.reports[0], std::u16string(expected));
        EXPECT_EQ(host.closes, 1);
    }

    ResetGameGlobals();
    RecordingHost host;
    // One frame earlier the top-out has not been found yet, so Escape decides the ending and no
    // report is shown.
    host.escapeAt = topOut - 1;
    EXPECT_EQ(RunGame(host, 20000), GameEnd::Stopped);
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(MainLoopTest, ExceptionLeavingTheLoopStillCloses) {
    RecordingHost host;
    // No frame limit is given below: the exception from the third Present is what ends the loop.
    host.throwAtPresent = 3;
    EXPECT_THROW(RunGame(host), std::runtime_error);
    EXPECT_EQ(host.closes, 1);
}

TEST_F(MainLoopTest, AsAProgramAnErrorGivesTheConsoleBackThenOneLineAndStatusOne) {
    RecordingHost failing;
    failing.throwAtPresent = 3;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGameAsProgram(failing), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "zirk: console lost\n");
    // A lower bound, as the failing path may close more than once; the ordinary ending below is
    // held to exactly one.
    EXPECT_GE(failing.closes, 1);

    ResetGameGlobals();
    RecordingHost quitting;
    quitting.escapeAt = 5;
    EXPECT_EQ(RunGameAsProgram(quitting), 0);
    EXPECT_EQ(quitting.closes, 1);
}

TEST_F(MainLoopTest, ControlEventsApplyInTheOrderTheyCame) {
    using enum ControlEvent;
    // StepFrames turns BlockingInput on, RunFrames turns it off and Escape puts Running to 0. The
    // two mixed pairs differ only in order, so the later event must win: F3 then F4 ends with
    // false, F4 then F3 with true.
    const struct {
        const char* What;
        std::vector<ControlEvent> Events;
        bool BlockingBefore;
        uint8_t RunningAfter;
        bool BlockingAfter;
    } cases[] = {
        {"none", {}, true, 1, true},
        {"escape", {Escape}, false, 0, false},
        {"f3 then f4", {StepFrames, RunFrames}, false, 1, false},
        {"f4 then f3", {RunFrames, StepFrames}, false, 1, true},
        {"f4 ends stepping", {RunFrames}, true, 1, false},
        {"escape among them", {StepFrames, Escape, StepFrames}, false, 0, true},
    };
    for (const auto& c : cases) {
        ControlEvents events;
        for (ControlEvent event : c.Events) events.Add(event);
        // Both globals are set afresh for each case, since the one before may have changed them.
        Running.store(1);
        BlockingInput = c.BlockingBefore;
        ApplyControlEvents(events);
        EXPECT_EQ(Running.load(), c.RunningAfter) << c.What;
        EXPECT_EQ(BlockingInput, c.BlockingAfter) << c.What;
    }
    ControlEvents full;
    // Adds three more than fit, so Count must stop at Capacity instead of following the calls.
    for (int i = 0; i < ControlEvents::Capacity + 3; ++i) full.Add(ControlEvent::StepFrames);
    EXPECT_EQ(full.Count, ControlEvents::Capacity) << "events past the capacity are dropped";
}

// As a program: a game that ends without the box leaves its report with the host; after a
// top-out the player may ask for another game, which starts as the program would, with
// every global reset and a new tick seed, and its frames counted from 1.
TEST_F(MainLoopTest, AsAProgramEachGameLeavesItsReportAndPlayAgainStartsAfresh) {
    const uint32_t topOut = FramesToTopOut();
    RecordingHost quitting;
    quitting.escapeAt = 5;
    EXPECT_EQ(RunGameAsProgram(quitting), 0);
    EXPECT_TRUE(quitting.reports.empty());
    ASSERT_EQ(quitting.kept.size(), 1u);
    char16_t expected[ReportCapacity];
    FormatReport(Players[0], expected);
    EXPECT_EQ(quitting.kept[0], std::u16string(expected));

    ResetGameGlobals();
    RecordingHost playing;
    playing.tickCount = 40;
    // Games 1 and 2 end by themselves and are followed by PlayAgain's yes; game 3 gets Escape in
    // its frame 9.
    playing.gamesWanted = 3;
    playing.escapeAt = 9;
    playing.escapeInGame = 3;  // the first two top out
    EXPECT_EQ(RunGameAsProgram(playing), 0);
    // One Open and one Close span all three games, so the console is not given back between them.
    EXPECT_EQ(playing.opens, 1);
    EXPECT_EQ(playing.closes, 1);
    // The first two seeds are noted by PlayAgain. The third game is not followed by another, so
    // its 42 is read from TickSeed itself.
    EXPECT_EQ(playing.seeds, (std::vector<uint32_t>{40, 41}));
    EXPECT_EQ(TickSeed, 42u);
    EXPECT_EQ(FrameCounter, 9u) << "the last game's frames, counted from its start";
    // The endings part here: two top-outs went through ShowReport, and the game ended by Escape
    // went through KeepReport.
    EXPECT_EQ(playing.reports.size(), 2u);
    EXPECT_EQ(playing.kept.size(), 1u);
    EXPECT_GT(topOut, 9u);
    EXPECT_EQ(Players[0].Level, 0u) << "the third game is in its intro";
}

TEST_F(MainLoopTest, ResetPutsEveryGlobalBackToZero) {
    RecordingHost host;
    RunGame(host, 50);
    // Set by hand, because no event in this game turns it on and the reset would have nothing to
    // undo.
    BlockingInput = true;
    // Proves that the game left something behind, without which the zeros below would say little.
    ASSERT_NE(FrameCounter, 0u);

    ResetGameGlobals();
    EXPECT_EQ(TickSeed, 0u);
    EXPECT_EQ(FrameCounter, 0u);
    EXPECT_EQ(Running, 0);
    EXPECT_FALSE(BlockingInput);
    EXPECT_EQ(Players[0].StateFlags, 0u);
    EXPECT_EQ(Players[0].Field, nullptr);
    EXPECT_EQ(Draws.Count, 0);
    EXPECT_EQ(Draws.Head, nullptr);
    EXPECT_TRUE(AllCells(GameScreen, CharInfo{0, 0}));
    const InputState zeroInput{};
    EXPECT_EQ(std::memcmp(&Input, &zeroInput, sizeof Input), 0);
}

// The same tick count and keys give the same game, frame for frame.
TEST_F(MainLoopTest, SameSeedAndKeysReplayTheSameGrids) {
    auto keys = [](uint32_t frame) { return static_cast<uint8_t>(frame % 7 == 0 ? 0x20 : frame % 11 == 0 ? 0x08 : 0); };
    RecordingHost first;
    first.tickCount = 77;
    first.keys = keys;
    RunGame(first, 300);
    const PlayerState firstPlayer = Players[0];

    ResetGameGlobals();
    RecordingHost second;
    second.tickCount = 77;
    second.keys = keys;
    RunGame(second, 300);

    ASSERT_EQ(first.presented.size(), second.presented.size());
    // Compared frame by frame, so a failure names the first frame that differs; i starts at 0 and
    // frames at 1, hence the i + 1.
    for (size_t i = 0; i < first.presented.size(); ++i) {
        ASSERT_EQ(std::memcmp(&first.presented[i], &second.presented[i], sizeof(ScreenBuffer)), 0) << "frame " << i + 1;
    }
    // State can differ before it shows on the grid, so score and random seed are compared as well.
    EXPECT_EQ(Players[0].Score, firstPlayer.Score);
    EXPECT_EQ(Players[0].RandomSeed, firstPlayer.RandomSeed);
}

// The sink a KeyRecord writes through: context is the string that collects the text, which must
// outlive the record, and true reports the bytes as written.
bool AppendTo(void* context, const char* bytes, size_t count) {
    static_cast<std::string*>(context)->append(bytes, count);
    return true;
}

// A pause runs no frame and records none: the same keys give the same game, grid and record
// as without it, whatever keys came while it lasted. Escape during a pause ends the game.
TEST_F(MainLoopTest, APauseStandsTheGameStillAndLeavesItsRecordAsWithoutIt) {
    const auto keys = [](uint32_t frame) -> uint8_t { return frame % 7 == 0 ? 0x20 : frame % 11 == 0 ? 0x08 : 0; };
    constexpr uint32_t PauseStart = 100, PauseLength = 60, Frames = 300;
    std::string plainText;
    KeyRecord plainRecord(&AppendTo, &plainText);
    RecordingHost plain;
    plain.keys = keys;
    ASSERT_TRUE(StartGame(plain));
    plainRecord.Begin({TickSeed});
    for (uint32_t i = 0; i < Frames; ++i) ASSERT_EQ(RunFrame(plain, &plainRecord), FrameOutcome::Continue);
    EndGame(plain, &plainRecord);
    const PlayerState plainPlayer = Players[0];
    // Kept with the player's copy, because the reset before the paused game clears both globals.
    const uint32_t plainFrames = FrameCounter;

    ResetGameGlobals();
    std::string pausedText;
    KeyRecord pausedRecord(&AppendTo, &pausedText);
    RecordingHost paused;
    // Shifts the plain game's keys past the pause. Samples 1 to 99 pass unchanged, 100 to 159 give
    // a key that must have no effect, and sample 160 gives the keys of frame 100.
    paused.keys = [&](uint32_t sample) -> uint8_t {
        if (sample < PauseStart) return keys(sample);
        if (sample < PauseStart + PauseLength) return 0x10;  // heard, but no frame runs
        return keys(sample - PauseLength);
    };
    // The first key stops the game in sample 100, whose frame no longer runs; the second releases
    // it in sample 160, whose frame does.
    paused.pauseAt = {PauseStart, PauseStart + PauseLength};
    ASSERT_TRUE(StartGame(paused));
    pausedRecord.Begin({TickSeed});
    // 360 calls, of which 60 run no frame, leave the 300 frames of the plain game.
    for (uint32_t i = 0; i < Frames + PauseLength; ++i) {
        ASSERT_EQ(RunFrame(paused, &pausedRecord), FrameOutcome::Continue);
        if (i + 1 == PauseStart + 10) {
            EXPECT_TRUE(Paused);
            // After call 110 the counter still stands at 99: the sample that brought the pause key
            // ran no frame either.
            EXPECT_EQ(FrameCounter, PauseStart - 1);
        }
    }
    EndGame(paused, &pausedRecord);
    EXPECT_FALSE(Paused);
    EXPECT_EQ(FrameCounter, plainFrames);
    EXPECT_EQ(pausedText, plainText);
    EXPECT_EQ(Players[0].Score, plainPlayer.Score);
    EXPECT_EQ(Players[0].RandomSeed, plainPlayer.RandomSeed);
    EXPECT_EQ(std::memcmp(&paused.presented.back(), &plain.presented.back(), sizeof(ScreenBuffer)), 0);
    // While paused the same grid is presented again.
    EXPECT_EQ(std::memcmp(&paused.presented[PauseStart + 5], &paused.presented[PauseStart + 6], sizeof(ScreenBuffer)), 0);

    // Escape with a pause key in its frame still ends the game with that frame.
    ControlEvents escapeThenPause;
    escapeThenPause.Add(ControlEvent::Escape);
    escapeThenPause.Add(ControlEvent::Pause);
    // From either earlier state the answer is not paused, although Pause follows Escape; otherwise
    // the frame that has to end the game would stand still.
    EXPECT_FALSE(PausedAfter(escapeThenPause, true));
    EXPECT_FALSE(PausedAfter(escapeThenPause, false));

    ResetGameGlobals();
    RecordingHost escaped;
    escaped.pauseAt = {10};
    escaped.escapeAt = 20;
    EXPECT_EQ(RunGame(escaped, 100), GameEnd::Stopped);
    EXPECT_FALSE(Paused);
    EXPECT_EQ(FrameCounter, 10u);  // nine before the pause, and Escape's own
}

}  // namespace
}  // namespace zirk
