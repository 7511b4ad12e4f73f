// The replay viewer: the memory its snapshots take, the time to play a game through once
// for them (in the slices the hosts run between frames), what a Watch costs before its first
// frame and the longest slice, and the worst seek (one frame back from a snapshot's frame, which re-runs a whole
// interval from the snapshot before). Figures to read, never asserted.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "host/running.h"
#include "host/main_loop.h"
#include "script/script_file.h"
#include "viewer/replay_viewer.h"

namespace zirk::bench {
namespace {

constexpr const char* RecordedKeys = ZIRK_BENCH_SOURCE_DIR "/callgrind-game.keys";
constexpr uint32_t RecordedSeed = 737;
// A 40-minute game (the clock's cap, 146,400 frames) thins the 128 snapshots to one every
// 1,440 frames. Eight snapshots over the 10,000-frame game give it the same spacing.
constexpr uint32_t FortyMinuteFrames = 146400;
constexpr uint32_t FortyMinuteSpacingCapacity = 8;

const std::vector<ScriptRun>& RecordedGame() {
    static const std::vector<ScriptRun> runs = [] {
        KeyScript script;
        std::string error;
        if (!ReadScriptFile(RecordedKeys, script, error)) return std::vector<ScriptRun>{};
        return script.Runs;
    }();
    return runs;
}

// Snapshots taken, and the spacing a 40-minute game would give them.
uint32_t SpacingFor(uint32_t frames, uint32_t capacity) {
    uint32_t interval = ReplayViewer::FirstSnapshotInterval;
    while (frames / interval + 1 > capacity) interval *= 2;
    return interval;
}

void BM_ViewerBegin(benchmark::State& state) {
    ResetGameGlobals();
    Running.store(1);
    size_t heapBytes = 0;
    uint32_t lastFrame = 0;
    size_t held = 0;
    uint32_t count = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        ReplayViewer viewer(RecordedSeed, RecordedGame());
        if (!viewer.Begin()) state.SkipWithError("the recorded game did not play");
        while (!viewer.TakeSnapshots()) {
        }
        heapBytes = mallinfo2().uordblks - before;
        lastFrame = viewer.LastFrame();
        held = viewer.MemoryBytes();
        count = viewer.SnapshotCount();
    }
    state.counters["frames"] = lastFrame;
    state.counters["snapshots"] = count;
    state.counters["heap_bytes_measured"] = static_cast<double>(heapBytes);
    state.counters["viewer_bytes"] = static_cast<double>(held);
    state.counters["snapshot_bytes"] = sizeof(GameRecords);
    state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(lastFrame) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["forty_minute_spacing"] = SpacingFor(FortyMinuteFrames, ReplayViewer::DefaultSnapshotCapacity);
    state.counters["forty_minute_snapshots"] =
        FortyMinuteFrames / SpacingFor(FortyMinuteFrames, ReplayViewer::DefaultSnapshotCapacity) + 1;
}
BENCHMARK(BM_ViewerBegin)->Unit(benchmark::kMillisecond);

// What a Watch costs before its first frame shows (the viewer made, frame 1 shown), and
// the longest of the slices the host then runs between frames.
void BM_ViewerFirstFrame(benchmark::State& state) {
    ResetGameGlobals();
    Running.store(1);
    double longestSliceMs = 0;
    uint32_t slices = 0;
    for (auto _ : state) {
        ReplayViewer viewer(RecordedSeed, RecordedGame());
        if (!viewer.Begin()) state.SkipWithError("the recorded game did not play");
        benchmark::DoNotOptimize(viewer.Shown());
        state.PauseTiming();
        slices = 0;
        for (bool done = false; !done; ++slices) {
            const auto start = std::chrono::steady_clock::now();
            done = viewer.TakeSnapshots();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (ms > longestSliceMs) longestSliceMs = ms;
        }
        state.ResumeTiming();
    }
    state.counters["slices"] = slices;
    state.counters["slice_frames"] = ReplayViewer::SliceFrames;
    state.counters["longest_slice_ms"] = longestSliceMs;
}
// A fixed count: the untimed slices of each iteration take far longer than the timed part.
BENCHMARK(BM_ViewerFirstFrame)->Iterations(20)->Unit(benchmark::kMillisecond);

// One frame back from a snapshot's frame, at the spacing the capacity gives this game.
void BM_ViewerWorstStepBack(benchmark::State& state) {
    ResetGameGlobals();
    Running.store(1);
    ReplayViewer viewer(RecordedSeed, RecordedGame(), static_cast<uint32_t>(state.range(0)));
    if (!viewer.Begin()) state.SkipWithError("the recorded game did not play");
    while (!viewer.TakeSnapshots()) {
    }
    viewer.Apply(ViewerCommand::PauseOrResume);
    const uint32_t snapshotFrame = viewer.SnapshotInterval() * (viewer.SnapshotCount() - 1);
    for (auto _ : state) {
        viewer.SeekTo(snapshotFrame);  // put back at once: the snapshot itself
        viewer.Apply(ViewerCommand::StepBack);
        benchmark::DoNotOptimize(viewer.Frame());
    }
    state.counters["spacing"] = viewer.SnapshotInterval();
}
BENCHMARK(BM_ViewerWorstStepBack)
    ->Arg(ReplayViewer::DefaultSnapshotCapacity)
    ->Arg(FortyMinuteSpacingCapacity)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zirk::bench
