// Counts every allocation of the process through a replaced global operator new, so this
// file has an executable of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "game/run_counters.h"
#include "host/console_host.h"
#include "host/key_record.h"
#include "host/main_loop.h"
#include "platform/headless/headless_host.h"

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
// that start-up is left out.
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
        Controls = inner_.Controls;
    }
    void Present(const ScreenBuffer& screen) override { inner_.Present(screen); }
    void ShowReport(const char16_t* text) override { inner_.ShowReport(text); }

    uint64_t AllocationsSinceFirstFrame() const { return Allocations.load() - allocationsAtFirstFrame_; }
    uint32_t Frames() const { return frames_; }

private:
    HeadlessHost inner_;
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
        CountingHost host(tickSeed, BusyKeys(FrameLimit));
        RunGame(host, FrameLimit);
        EXPECT_GT(host.Frames(), 300u) << "tick seed " << tickSeed;
        EXPECT_EQ(host.AllocationsSinceFirstFrame(), 0u) << "tick seed " << tickSeed;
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
    CountingHost host(7, std::move(keys));
    KeyRecord record(&RecordedText::Write, &text);
    ASSERT_TRUE(StartGame(host));
    record.Begin(TickSeed);
    uint32_t frames = 0;
    while (frames < FrameLimit && RunFrame(host, &record) == FrameOutcome::Continue) ++frames;
    EXPECT_TRUE(record.Finish());
    EndGame(host);
    const uint64_t allocations = host.AllocationsSinceFirstFrame();
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(text.Writes, 2u) << "the record was not written out in chunks";
    const KeyScriptParse replay = ParseKeyScript(std::string_view(text.Bytes.data(), text.Bytes.size()));
    ASSERT_TRUE(replay.Ok) << replay.Error;
    EXPECT_EQ(replay.Script.FrameCount, host.Frames());
}

}  // namespace
}  // namespace zirk
