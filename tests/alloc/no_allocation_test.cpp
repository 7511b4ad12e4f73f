// Counts every allocation of the process through a replaced global operator new, so this
// file has an executable of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "state/player_state.h"
#include "state/game_records.h"
#include "host/key_record.h"
#include "host/main_loop.h"
#include "host/side_panel.h"
#include "platform/headless/headless_host.h"
#include "host/running.h"
#include "viewer/replay_viewer.h"
#include "viewer/viewer_status.h"
#ifdef ZIRK_ALLOC_TERMINAL_PANEL
#include "platform/terminal/output_buffer.h"
#include "platform/terminal/screen_diff.h"
#endif

namespace {

std::atomic<uint64_t> Allocations{0};

void* CountedAllocation(std::size_t size) {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace zirk {
namespace {

// Shifting, turning and dropping in a repeating pattern keeps pieces locking, rows
// clearing now and then and debris flying, until the stack tops out.
std::vector<ScriptRun> BusyKeys(uint32_t frames) {
    const uint8_t pattern[] = {0x10, 0x10, 0x02, 0x00, 0x20, 0x20, 0x20, 0x04,
                               0x40, 0x00, 0x08, 0x10, 0x80, 0x00, 0x20, 0x40};
    std::vector<ScriptRun> script;
    for (uint32_t frame = 0; frame < frames; frame += 3) {
        script.push_back(ScriptRun{pattern[(frame / 3) % sizeof(pattern)], false, 3});
    }
    return script;
}

// Takes the recorded text as a file would, into a buffer reserved before the game.
struct RecordedText {
    std::vector<char> Bytes;
    uint32_t Writes = 0;

    static bool Write(void* context, const char* bytes, size_t count) {
        auto* text = static_cast<RecordedText*>(context);
        if (text->Bytes.size() + count > text->Bytes.capacity()) return false;
        text->Bytes.insert(text->Bytes.end(), bytes, bytes + count);
        ++text->Writes;
        return true;
    }
};

TEST(NoAllocation, HeadlessFramesAfterStartUpAllocateNothing) {
    // The count must see allocations at all, or a zero below would prove nothing.
    const uint64_t before = Allocations.load();
    // A call of the function itself, which unlike a new-expression may not be left out.
    ::operator delete(::operator new(sizeof(int)));
    ASSERT_GT(Allocations.load(), before);

    constexpr uint32_t FrameLimit = 5000;
    for (uint32_t tickSeed : {1u, 77u, 4242u}) {
        ResetGameGlobals();
        HeadlessHost host(tickSeed, BusyKeys(FrameLimit));
        // Taken in the first frame, so that start-up is left out. Each frame also composes
        // the side panel and, where the terminal backend is built, diffs it, as the
        // terminal host does.
        uint64_t atFirstFrame = 0;
        SidePanel panels[2] = {};  // this frame's and the last frame's
#ifdef ZIRK_ALLOC_TERMINAL_PANEL
        OutputBuffer out{CellDiffMaxBytes(PanelCellCount)};
#endif
        auto count = [&](HeadlessHost&, uint32_t frame) {
            if (frame == 1) atFirstFrame = Allocations.load();
            ComposeSidePanel(Players[0], panels[frame % 2]);
#ifdef ZIRK_ALLOC_TERMINAL_PANEL
            out.Clear();
            AppendCellDiff(panels[(frame + 1) % 2].Cells, panels[frame % 2].Cells, PanelColumns, PanelRows,
                           false, ScreenOrigin{0, 0}, out);
#endif
        };
        host.SetFrameHook(count);
        RunGame(host, FrameLimit);
        EXPECT_GT(host.FramesSampled(), 300u) << "tick seed " << tickSeed;
        EXPECT_EQ(Allocations.load() - atFirstFrame, 0u) << "tick seed " << tickSeed;
    }
}

// A game recorded frame by frame, as zirk --record plays one: the record's buffer is
// written out in chunks many times over, and still nothing is allocated.
TEST(NoAllocation, ARecordingGameAllocatesNothing) {
    constexpr uint32_t FrameLimit = 5000;
    RecordedText text;
    text.Bytes.reserve(1 << 20);
    ResetGameGlobals();
    // A key bit changing every frame, one token each, the most text a game makes: taps to
    // one side or the other in turns of 64 frames, turning in some, a soft drop to end each.
    std::vector<ScriptRun> keys;
    for (uint32_t frame = 0; frame < FrameLimit; ++frame) {
        const uint32_t turn = frame / 64;
        uint8_t bits = frame % 64 == 63 ? 0x40 : 0x00;
        if (frame % 2 == 0) {
            bits = turn % 2 == 0 ? 0x10 : 0x20;
            if (turn % 4 >= 2) bits |= turn % 8 < 4 ? 0x02 : 0x04;
        }
        keys.push_back(ScriptRun{bits, false, 1});
    }
    HeadlessHost host(7, std::move(keys));
    // Taken in the first frame, so that start-up is left out.
    uint64_t atFirstFrame = 0;
    auto count = [&](HeadlessHost&, uint32_t frame) {
        if (frame == 1) atFirstFrame = Allocations.load();
    };
    host.SetFrameHook(count);
    KeyRecord record(&RecordedText::Write, &text);
    ASSERT_TRUE(StartGame(host));
    record.Begin({TickSeed});
    uint32_t frames = 0;
    while (frames < FrameLimit && RunFrame(host, &record) == FrameOutcome::Continue) ++frames;
    EXPECT_TRUE(record.Finish());
    EndGame(host);
    const uint64_t allocations = Allocations.load() - atFirstFrame;
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(text.Writes, 2u) << "the record was not written out in chunks";
    const KeyScriptParse replay = ParseKeyScript(std::string_view(text.Bytes.data(), text.Bytes.size()));
    ASSERT_TRUE(replay.Ok) << replay.Error;
    EXPECT_EQ(replay.Script.FrameCount, host.FramesSampled());
}

// Watching a replay: once the viewer is made, no shown frame, snapshot taken between frames,
// seek, step, speed or reveal allocates, nor does the status line.
TEST(NoAllocation, WatchingAReplayAllocatesNothingAfterItsStart) {
    ResetGameGlobals();
    Running.store(1);
    ReplayViewer viewer(77, BusyKeys(5000));
    ASSERT_TRUE(viewer.Begin());
    const uint64_t started = Allocations.load();
    const ViewerCommand commands[] = {ViewerCommand::ToEnd,     ViewerCommand::ToStart,      ViewerCommand::Forward,
                                      ViewerCommand::Reveal,    ViewerCommand::DoubleSpeed,  ViewerCommand::Back,
                                      ViewerCommand::PauseOrResume, ViewerCommand::StepBack, ViewerCommand::StepForward,
                                      ViewerCommand::PauseOrResume, ViewerCommand::QuarterSpeed};
    SidePanel panel = {};
    char16_t title[ViewerTitleCapacity];
    for (size_t shown = 0; shown < 2000 && viewer.Advance() == ViewerTick::Continue; ++shown) {
        if (shown % 50 == 0) viewer.Apply(commands[(shown / 50) % std::size(commands)]);
        DrawViewerStatus(StatusOf(viewer), panel);
        FormatViewerTitle(StatusOf(viewer), title);
        (void)viewer.Shown();
        viewer.TakeSnapshots(64);
    }
    EXPECT_EQ(Allocations.load() - started, 0u);
    ResetGameGlobals();
}

}  // namespace
}  // namespace zirk
