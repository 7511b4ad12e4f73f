#include "viewer/replay_viewer.h"

#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "host/main_loop.h"
#include "host/running.h"
#include "render/actors.h"
#include "render/draw_queue.h"
#include "render/screen_buffer.h"
#include "state/input_state.h"
#include "state/player_state.h"
#include "state/playfield.h"
#include "state/game_records.h"
#include "tests/support/key_stream.h"
#include "tests/viewer/watched_game.h"
#include "viewer/record_pace.h"

namespace zirk {
namespace {

// Seed and length go together: the tests need a game still running at frame 4000, with hidden
// blocks on its field there. Another pair must keep both.
constexpr uint32_t GameSeed = 737;
constexpr uint32_t GameFrames = 4000;

// Every record of the core by its own name, taken from the names and not from GameRecords, so
// that a record a snapshot fails to put back shows, named.
struct RecordView {
    const char* Name;
    const void* Address;
    size_t Size;
};
// Players and Playfields are arrays, so sizeof spans all their elements. The comparison takes in
// any padding too, so a snapshot has to keep whole objects.
const RecordView CoreRecords[] = {
    {"Players", Players, sizeof Players},
    {"Playfields", Playfields, sizeof Playfields},
    {"Input", &Input, sizeof Input},
    {"TickSeed", &TickSeed, sizeof TickSeed},
    {"FrameCounter", &FrameCounter, sizeof FrameCounter},
    {"Draws", &Draws, sizeof Draws},
    {"Actors", &Actors, sizeof Actors},
    {"EffectRandomState", &EffectRandomState, sizeof EffectRandomState},
    {"GameScreen", &GameScreen, sizeof GameScreen},
};

using RecordBytes = std::vector<std::vector<unsigned char>>;

RecordBytes LiveRecords() {
    RecordBytes bytes;
    for (const RecordView& record : CoreRecords) {
        const auto* first = static_cast<const unsigned char*>(record.Address);
        bytes.emplace_back(first, first + record.Size);
    }
    return bytes;
}

// The records that differ, by name; empty when all are the same byte for byte.
std::string DifferentRecords(const RecordBytes& a, const RecordBytes& b) {
    std::string names;
    for (size_t i = 0; i < std::size(CoreRecords); ++i) {
        if (a[i] != b[i]) names += std::string(names.empty() ? "" : ", ") + CoreRecords[i].Name;
    }
    return names;
}

// Overwrites the live globals. The snapshot StraightRun returns is dropped, because the records
// are read from the globals it leaves behind.
RecordBytes StraightRunRecords(uint32_t seed, const std::vector<ScriptRun>& script, uint32_t frames) {
    testing::StraightRun(seed, script, frames);
    return LiveRecords();
}

class ReplayViewerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { script_ = new std::vector<ScriptRun>(testing::AutoplayedScript(GameSeed, GameFrames)); }
    static void TearDownTestSuite() {
        delete script_;
        script_ = nullptr;
    }
    void SetUp() override {
        ResetGameGlobals();
        // The recorded Escape test expects this 1 to be still there after the viewer has met the
        // game's end.
        Running.store(1);
    }
    void TearDown() override { ResetGameGlobals(); }

    static std::vector<ScriptRun>* script_;
};
std::vector<ScriptRun>* ReplayViewerTest::script_ = nullptr;

// A step of a sequence: a command, or shown frames played (Advance).
struct Shown {
    int Frames;
};
using Step = std::variant<ViewerCommand, Shown>;

struct SeekCase {
    const char* Name;
    uint32_t Capacity;
    std::vector<Step> Steps;
    int64_t Expected;  // the frame shown at the end; negative: that many before the last
};

using C = ViewerCommand;
// Viewing starts at frame 1 and playing, so n game frames on is frame 1 + n. End pauses and Home
// keeps the pause, which is why steps work after them, while Right alone leaves the game playing.
// Slow speeds drop the remainder: 101 shown frames at 1/2x run 50 game frames and end at 51, and
// 103 at 1/4x run 25 and end at 26.
const SeekCase SeekCases[] = {
    {"End (which pauses), Home, Right three times, step twice", 128,
     {C::ToEnd, C::ToStart, C::Forward, C::Forward, C::Forward, C::StepForward, C::StepForward},
     1 + 3 * 600 + 2},
    {"End pauses; Space plays on from Home", 128, {C::ToEnd, C::ToStart, C::PauseOrResume, Shown{10}}, 11},
    {"End, then Left", 128, {C::ToEnd, C::Back}, -600},
    {"End, Left, step back twice across a snapshot", 128, {C::ToEnd, C::Back, C::StepBack, C::StepBack}, -602},
    {"Left and Home at the start stay at frame 1", 128, {C::Back, C::BackMinute, C::ToStart}, 1},
    {"Right past the end stops there, paused", 128, {C::ForwardMinute, C::ForwardMinute, C::Forward, Shown{5}}, -0},
    {"a minute on and back", 128, {C::ForwardMinute, C::BackMinute, C::Forward}, 601},
    {"steps do nothing while playing", 128, {C::Forward, C::StepForward, C::StepBack}, 601},
    {"step back from frame 2 to 1, and not below", 128,
     {C::PauseOrResume, C::StepForward, C::StepBack, C::StepBack}, 1},
    {"1x: a game frame per shown frame", 128, {Shown{100}}, 101},
    {"2x: two game frames per shown frame", 128, {C::DoubleSpeed, Shown{100}}, 201},
    {"4x", 128, {C::QuadrupleSpeed, Shown{100}}, 401},
    {"1/2x: each game frame shown twice", 128, {C::HalfSpeed, Shown{101}}, 51},
    {"1/4x: each game frame shown four times", 128, {C::QuarterSpeed, Shown{103}}, 26},
    {"paused, shown frames run nothing", 128, {C::PauseOrResume, Shown{50}, C::PauseOrResume, Shown{3}}, 4},
    {"back from 2x play", 128, {C::DoubleSpeed, Shown{700}, C::Back}, 1 + 1400 - 600},
    {"few snapshots, thinned: End, Home, Right three times, step", 4,
     {C::ToEnd, C::ToStart, C::Forward, C::Forward, C::Forward, C::StepForward}, 1802},
    {"few snapshots, thinned: End, Left, step back", 4, {C::ToEnd, C::Back, C::StepBack}, -601},
};

// When the snapshots are taken, against the seeks: none before the steps (every seek is
// past the scan), a small slice between steps (seeks on both sides of it), all of them
// first (the scan done).
enum class Scan { Never, Sliced, First };
constexpr uint32_t SmallSlice = 37;

TEST_F(ReplayViewerTest, EverySeekSequenceShowsTheFrameOfAStraightRun) {
    for (const Scan scan : {Scan::Never, Scan::Sliced, Scan::First}) {
        for (const SeekCase& test : SeekCases) {
            SCOPED_TRACE(std::string(test.Name) + (scan == Scan::Never ? ", snapshots not taken"
                                                   : scan == Scan::Sliced ? ", snapshots taken in slices"
                                                                          : ", snapshots taken first"));
            ReplayViewer viewer(GameSeed, *script_, test.Capacity);
            ASSERT_TRUE(viewer.Begin());
            ASSERT_EQ(viewer.Frame(), 1u);
            if (scan == Scan::First) {
                while (!viewer.TakeSnapshots()) {
                }
            }
            for (const Step& step : test.Steps) {
                if (const auto* command = std::get_if<ViewerCommand>(&step)) {
                    viewer.Apply(*command);
                } else {
                    for (int i = 0; i < std::get<Shown>(step).Frames; ++i) {
                        viewer.Advance();
                        if (scan == Scan::Sliced) viewer.TakeSnapshots(SmallSlice);
                    }
                }
                if (scan == Scan::Sliced) viewer.TakeSnapshots(SmallSlice);
            }
            const int64_t expected = test.Expected > 0 ? test.Expected : int64_t{GameFrames} + test.Expected;
            ASSERT_EQ(viewer.Frame(), static_cast<uint32_t>(expected));
            // Taking the rest of the snapshots leaves the frame shown as it was.
            while (!viewer.TakeSnapshots()) {
            }
            ASSERT_EQ(viewer.Frame(), static_cast<uint32_t>(expected));
            EXPECT_EQ(viewer.LastFrame(), GameFrames);
            const RecordBytes watched = LiveRecords();
            EXPECT_EQ(DifferentRecords(watched, StraightRunRecords(GameSeed, *script_, viewer.Frame())), "");
        }
    }
}

TEST_F(ReplayViewerTest, BeginShowsFrameOneBeforeAnySnapshotButTheFirst) {
    ReplayViewer viewer(GameSeed, *script_);
    ASSERT_TRUE(viewer.Begin());
    EXPECT_EQ(viewer.Frame(), 1u);
    EXPECT_EQ(viewer.SnapshotCount(), 1u);
    EXPECT_FALSE(viewer.SnapshotsTaken());
    EXPECT_EQ(DifferentRecords(LiveRecords(), StraightRunRecords(GameSeed, *script_, 1)), "");
}

// Takes every snapshot, a slice at a time, as the hosts do between frames.
void TakeAllSnapshots(ReplayViewer& viewer) {
    while (!viewer.TakeSnapshots()) {
    }
}

TEST_F(ReplayViewerTest, FindsTheLastFrameAndTheClockThere) {
    ReplayViewer viewer(GameSeed, *script_);
    ASSERT_TRUE(viewer.Begin());
    TakeAllSnapshots(viewer);
    EXPECT_EQ(viewer.LastFrame(), GameFrames);
    EXPECT_EQ(viewer.End(), WatchedEnd::Stopped);
    testing::StraightRun(GameSeed, *script_, GameFrames);
    const GameClock straight = Players[0].Clock;
    EXPECT_EQ(ClockFrames(viewer.TotalClock()), ClockFrames(straight));
    EXPECT_EQ(viewer.SnapshotCount(), GameFrames / ReplayViewer::FirstSnapshotInterval + 1);
}

// The scan plays the game once from its start: the pace it gathers is the game's own at
// every level, as a straight play of the record gives it, whatever was seeked meanwhile.
TEST_F(ReplayViewerTest, TheScanGathersTheGamesClockAtEachLevel) {
    ReplayViewer viewer(GameSeed, *script_);
    ASSERT_TRUE(viewer.Begin());
    viewer.Apply(ViewerCommand::ForwardMinute);
    TakeAllSnapshots(viewer);
    viewer.Apply(ViewerCommand::ToStart);
    KeyScript script;
    script.Seed = GameSeed;
    script.Runs = *script_;
    LevelClocks straight;
    ASSERT_TRUE(PaceOfScript(script, straight));
    EXPECT_TRUE(SamePace(viewer.Pace(), straight));
    EXPECT_GT(straight.Last, 20);
}

TEST_F(ReplayViewerTest, EndsAtARecordedEscapeAndAtAGameOver) {
    // Random keys top out soon; an Escape in the script ends the game at its frame.
    const std::vector<ScriptRun> topsOut = testing::RandomKeyScript(5, 6000);
    ReplayViewer lost(9, topsOut);
    ASSERT_TRUE(lost.Begin());
    TakeAllSnapshots(lost);
    EXPECT_EQ(lost.End(), WatchedEnd::GameOver);
    EXPECT_LT(lost.LastFrame(), 6000u);
    lost.Apply(ViewerCommand::QuadrupleSpeed);
    int shown = 0;
    while (lost.Advance() == ViewerTick::Continue) ++shown;
    EXPECT_EQ(lost.Frame(), lost.LastFrame());
    EXPECT_TRUE(IsGameOver(Players[0]));
    EXPECT_EQ(static_cast<uint32_t>(shown), (lost.LastFrame() - 1 + 3) / 4);

    const std::vector<ScriptRun> escaped = {{0, false, 300}, {0x10, true, 1}, {0, false, 500}};
    ReplayViewer stopped(9, escaped);
    ASSERT_TRUE(stopped.Begin());
    TakeAllSnapshots(stopped);
    EXPECT_EQ(stopped.End(), WatchedEnd::Stopped);
    EXPECT_EQ(stopped.LastFrame(), 301u);
    EXPECT_EQ(Running.load(), 1) << "the game's end is the viewer's, not the program's";
}

TEST_F(ReplayViewerTest, ASnapshotPutsBackEveryRecordOfTheCore) {
    ReplayViewer viewer(GameSeed, *script_);
    ASSERT_TRUE(viewer.Begin());
    viewer.SeekTo(2000);
    const GameRecords snapshot = Records;
    const RecordBytes taken = LiveRecords();
    viewer.SeekTo(2500);
    const RecordBytes later = LiveRecords();

    // Every byte of every record made different: one left out by the snapshot shows.
    for (const RecordView& record : CoreRecords) std::memset(const_cast<void*>(record.Address), 0xA5, record.Size);
    Records = snapshot;
    ASSERT_EQ(DifferentRecords(LiveRecords(), taken), "");
    // Put back whole: the game runs on from it exactly as it did.
    viewer.SeekTo(2000);  // the viewer's own cursor, at 2000 again
    Records = snapshot;
    viewer.SeekTo(2500);
    EXPECT_EQ(DifferentRecords(LiveRecords(), later), "");
}

TEST_F(ReplayViewerTest, RevealDrawsHiddenBlocksOnlyIntoTheShownGrid) {
    ReplayViewer viewer(GameSeed, *script_);
    ASSERT_TRUE(viewer.Begin());
    TakeAllSnapshots(viewer);
    viewer.SeekTo(viewer.LastFrame());
    const RecordBytes before = LiveRecords();
    const ScreenBuffer plain = viewer.Shown();
    viewer.Apply(ViewerCommand::Reveal);
    const ScreenBuffer revealed = viewer.Shown();
    EXPECT_EQ(DifferentRecords(LiveRecords(), before), "");

    int hiddenBlocks = 0;
    for (const FieldCell& cell : Playfields[0].Cells) {
        if ((cell.Kind & CellKind::KindMask) >= PieceType::I && (cell.Flags & CellFlags::Hidden)) ++hiddenBlocks;
    }
    ASSERT_GT(hiddenBlocks, 0) << "the game must have faded blocks at its end";
    int changed = 0;
    for (int i = 0; i < ScreenCellCount; ++i) {
        if (std::memcmp(&plain.Cells[i], &revealed.Cells[i], sizeof(CharInfo)) == 0) continue;
        ++changed;
        EXPECT_EQ(revealed.Cells[i].Char, 0x2592) << "cell " << i;
    }
    EXPECT_EQ(changed, 4 * hiddenBlocks);  // a block is two cells by two rows
    viewer.Apply(ViewerCommand::Reveal);
    EXPECT_EQ(std::memcmp(&viewer.Shown(), &plain, sizeof plain), 0);
}

}  // namespace
}  // namespace zirk
