// One whole frame of the headless loop, from a fixed game state put back before every frame.
// An iteration is a batch of frames (the last one of each is not timed: no wait follows
// it); the counters give the mean, median, 99th and 99.9th percentile and worst single
// frame. Every frame of a scenario does the same work, so the spread is the machine's: the
// fastest frame is the frame's own cost, the worst mostly the time others took the processor.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/frame_timer.h"
#include "bench/sample_stats.h"
#include "bench/scenarios.h"
#include "host/main_loop.h"
#include "platform/headless/headless_host.h"
#include "render/draw_queue.h"
#include "rules/line_clear.h"

namespace zirk::bench {
namespace {

constexpr uint32_t FramesPerBatch = 2000;
constexpr int BatchesPerRun = 100;

void RunFrames(benchmark::State& state, const GameRecords& snapshot) {
    Records = snapshot;
    state.counters["actors"] = ActorsInUse();
    state.counters["queued_draws"] = Draws.Count;
    state.counters["blocks"] = CountBlocks(Players[0]);
    std::vector<double> frameNanoseconds;
    frameNanoseconds.reserve(size_t{FramesPerBatch} * BatchesPerRun);
    for (auto _ : state) {
        ResetGameGlobals();
        // Every frame, the first one too, starts from the snapshot.
        HeadlessHost host(ScenarioSeed, {});
        FrameTimer timer(&frameNanoseconds);
        auto restore = [&](HeadlessHost&, uint32_t) {
            timer.FrameEnds();
            Records = snapshot;
            timer.FrameStarts();
        };
        host.SetFrameHook(restore);
        RunGame(host, FramesPerBatch);
        state.SetIterationTime(timer.MeasuredSeconds());
    }
    const SampleStats stats = Summarise(frameNanoseconds);
    state.counters["frames"] = static_cast<double>(frameNanoseconds.size());
    state.counters["min_us"] = stats.Min / 1000;
    state.counters["mean_us"] = stats.Mean / 1000;
    state.counters["median_us"] = stats.Median / 1000;
    state.counters["p99_us"] = stats.P99 / 1000;
    state.counters["p999_us"] = stats.P999 / 1000;
    state.counters["worst_us"] = stats.Max / 1000;
}

void BM_FrameQuietWell(benchmark::State& state) {
    const GameRecords snapshot = QuietWell();
    RunFrames(state, snapshot);
}

void BM_FrameBusyWell(benchmark::State& state) {
    const GameRecords snapshot = BusyWell();
    RunFrames(state, snapshot);
}

void BM_Frame40Debris(benchmark::State& state) {
    const GameRecords snapshot = DebrisInFlight();
    RunFrames(state, snapshot);
}

BENCHMARK(BM_FrameQuietWell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(BatchesPerRun);
BENCHMARK(BM_FrameBusyWell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(BatchesPerRun);
BENCHMARK(BM_Frame40Debris)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(BatchesPerRun);

}  // namespace
}  // namespace zirk::bench
