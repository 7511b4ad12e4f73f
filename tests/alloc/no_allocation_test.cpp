// Counts every allocation of the process through a replaced global operator new, so this
// file has an executable of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "state/player_state.h"
#include "host/console_host.h"
#include "host/main_loop.h"
#include "host/side_panel.h"
#include "platform/headless/headless_host.h"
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

// The headless console, with the allocation count taken when the first frame starts, so
// that start-up is left out. Each Present also composes the side panel and, where the
// terminal backend is built, diffs it, as the terminal host does.
class CountingHost final : public ConsoleHost {
public:
    CountingHost(uint32_t tickSeed, std::vector<ScriptRun> script) : inner_(tickSeed, std::move(script)) {}

    void Open() override { inner_.Open(); }
    void Close() override { inner_.Close(); }
    uint32_t GetTickCount() override { return inner_.GetTickCount(); }
    void WaitForFrame() override {
        if (frames_++ == 0) allocationsAtFirstFrame_ = Allocations.load();
        inner_.WaitForFrame();
    }
    void SampleKeys() override {
        inner_.SampleKeys();
        Keys[0] = inner_.Keys[0];
        Keys[1] = inner_.Keys[1];
    }
    void Present(const ScreenBuffer& screen) override {
        inner_.Present(screen);
        ComposeSidePanel(Players[0], panel_[frames_ % 2]);
#ifdef ZIRK_ALLOC_TERMINAL_PANEL
        out_.Clear();
        AppendCellDiff(panel_[(frames_ + 1) % 2].Cells, panel_[frames_ % 2].Cells, PanelColumns, PanelRows, false,
                       ScreenOrigin{0, 0}, out_);
#endif
    }
    void ShowReport(const char16_t* text) override { inner_.ShowReport(text); }

    uint64_t AllocationsSinceFirstFrame() const { return Allocations.load() - allocationsAtFirstFrame_; }
    uint32_t Frames() const { return frames_; }

private:
    HeadlessHost inner_;
    SidePanel panel_[2] = {};  // this frame's and the last frame's
#ifdef ZIRK_ALLOC_TERMINAL_PANEL
    OutputBuffer out_{CellDiffMaxBytes(PanelCellCount)};
#endif
    uint32_t frames_ = 0;
    uint64_t allocationsAtFirstFrame_ = 0;
};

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

TEST(NoAllocation, HeadlessFramesAfterStartUpAllocateNothing) {
    // The count must see allocations at all, or a zero below would prove nothing.
    const uint64_t before = Allocations.load();
    // A call of the function itself, which unlike a new-expression may not be left out.
    ::operator delete(::operator new(sizeof(int)));
    ASSERT_GT(Allocations.load(), before);

    constexpr uint32_t FrameLimit = 5000;
    for (uint32_t tickSeed : {1u, 77u, 4242u}) {
        ResetGameGlobals();
        CountingHost host(tickSeed, BusyKeys(FrameLimit));
        RunGame(host, FrameLimit);
        EXPECT_GT(host.Frames(), 300u) << "tick seed " << tickSeed;
        EXPECT_EQ(host.AllocationsSinceFirstFrame(), 0u) << "tick seed " << tickSeed;
    }
}

}  // namespace
}  // namespace zirk
