/*
 * Runs WatchReplayAsProgram against a console that has no screen or real clock, and checks what
 * was presented and how the program ended. WatchingConsole stands in for both the host and the
 * viewer's console, so each test passes it twice. Keys come from a list of presses by shown frame,
 * and the grids and status frames are kept side by side for the checks. The tests cover leaving by
 * Escape, a game over, and an Escape recorded in the script.
 */
#include "viewer/watch_replay.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "host/console_host.h"
#include "host/main_loop.h"
#include "host/report.h"
#include "host/running.h"
#include "render/screen_buffer.h"
#include "state/player_state.h"
#include "tests/support/key_stream.h"
#include "tests/viewer/watched_game.h"

namespace zirk {
namespace {

// A console whose player presses the given viewer keys (and Escape) at given shown frames,
// and which keeps every grid presented with the status named for it.
class WatchingConsole final : public ConsoleHost, public ViewerConsole {
public:
    struct Press {
        int ShownFrame;  // from 0, the first frame wait
        bool Escape;
        // Not used when Escape is true; the entry still has to name some command.
        ViewerCommand Command;
    };
    explicit WatchingConsole(std::vector<Press> presses) : presses_(std::move(presses)) {}

    // The fixture leaves Running alone, so this is where the flag is set for the run.
    void Open() override { Running.store(1); }
    void Close() override { ++closes; }
    uint32_t GetTickCount() override { return 0; }
    void WaitForFrame() override {}
    void SampleKeys() override {
        // Both key words stay 0, so the keys the game sees can only come from the script.
        Keys[0] = Keys[1] = 0;
        // Cleared at each sample, so a press lasts for one shown frame.
        Controls.Clear();
        commands_.Clear();
        for (const Press& press : presses_) {
            if (press.ShownFrame != shown_) continue;
            if (press.Escape) {
                Controls.Add(ControlEvent::Escape);
            } else {
                commands_.Add(press.Command);
            }
        }
        ++shown_;
    }
    void Present(const ScreenBuffer& screen) override {
        // Stores a copy of the grid, and the frame of the latest status at the same index. The
        // status therefore has to be set before its grid is presented, or the two lists would be
        // one apart.
        presented.push_back(screen);
        statusFrames.push_back(status_.Frame);
    }
    void ShowReport(const char16_t*) override { ++boxes; }
    void KeepReport(const char16_t*) override { ++kept; }
    const ViewerCommands& ViewerKeys() const override { return commands_; }
    void ShowViewerStatus(const ViewerStatus& status) override { status_ = status; }

    std::vector<ScreenBuffer> presented;
    std::vector<uint32_t> statusFrames;
    int boxes = 0;
    int kept = 0;
    int closes = 0;

private:
    std::vector<Press> presses_;
    ViewerCommands commands_;
    ViewerStatus status_ = {};
    int shown_ = 0;
};

bool SameGrid(const ScreenBuffer& a, const ScreenBuffer& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class WatchReplayTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameGlobals(); }
    void TearDown() override { ResetGameGlobals(); }
};

TEST_F(WatchReplayTest, EachGridPresentedIsTheFrameItsStatusNames) {
    constexpr uint32_t Seed = 21;
    const std::vector<ScriptRun> script = testing::AutoplayedScript(Seed, 3000);
    ReplayViewer viewer(Seed, script);
    using C = ViewerCommand;
    WatchingConsole console({{3, false, C::ToEnd}, {4, false, C::ToStart}, {5, false, C::Forward},
                             {6, false, C::StepBack}, {7, false, C::StepBack}, {8, false, C::PauseOrResume},
                             {10, true, C::Reveal}});
    EXPECT_EQ(WatchReplayAsProgram(console, console, viewer), 0);
    EXPECT_EQ(console.closes, 1);
    EXPECT_EQ(console.kept, 1) << "Escape keeps the report, with no box";
    EXPECT_EQ(console.boxes, 0);
    // End pauses, and the rest is watched paused until Space plays on from 599.
    const std::vector<uint32_t> expected = {1, 2, 3, 3000, 1, 601, 600, 599, 599, 600};
    ASSERT_EQ(console.statusFrames, expected);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // Overwrites GameScreen on each pass, which the stored grids survive as copies.
        testing::StraightRun(Seed, script, expected[i]);
        EXPECT_TRUE(SameGrid(console.presented[i], GameScreen));
    }
}

TEST_F(WatchReplayTest, PlayedIntoAGameOverTheReportBoxComesAfterTheLastFrame) {
    const std::vector<ScriptRun> script = testing::RandomKeyScript(5, 6000);
    ReplayViewer viewer(9, script);
    WatchingConsole console({{0, false, ViewerCommand::QuadrupleSpeed}});
    EXPECT_EQ(WatchReplayAsProgram(console, console, viewer), 0);
    EXPECT_EQ(console.boxes, 1);
    EXPECT_EQ(console.kept, 0);
    ASSERT_FALSE(console.statusFrames.empty());
    // At 4x the last call may run fewer than four frames, and the final frame must still be
    // presented.
    EXPECT_EQ(console.statusFrames.back(), viewer.LastFrame());
    EXPECT_TRUE(IsGameOver(Players[0]));
}

TEST_F(WatchReplayTest, ARecordedEscapeEndsItWithTheReportKept) {
    // 200 frames and the one with Escape make 201, the last frame presented.
    const std::vector<ScriptRun> script = {{0, false, 200}, {0, true, 1}};
    ReplayViewer viewer(3, script);
    WatchingConsole console({});
    EXPECT_EQ(WatchReplayAsProgram(console, console, viewer), 0);
    EXPECT_EQ(console.boxes, 0);
    EXPECT_EQ(console.kept, 1);
    EXPECT_EQ(console.statusFrames.back(), 201u);
}

}  // namespace
}  // namespace zirk
