// A machine-noise-robust worst frame: a whole game replayed through the headless host many
// times, every frame timed, and each frame's fastest time over the replays kept. Interrupts
// hit different frames in different replays, so that fastest time is the frame's own cost;
// the worst of them over the game is the worst frame the game itself asks for. An
// iteration is one replay; the counters are over the game's frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "bench/game_replay.h"
#include "bench/sample_stats.h"
#include "bench/scenarios.h"

namespace zirk::bench {
namespace {

constexpr int GameReplays = 30;
// The debris are gone in some 30 frames: many more replays, so that they spread over time.
constexpr int DebrisReplays = 1000;
// The 10,000-frame autoplayed game of the instruction count: clears, debris, level-ups.
constexpr const char* RecordedKeys = ZIRK_BENCH_SOURCE_DIR "/callgrind-game.keys";
constexpr uint32_t RecordedSeed = 737;
// From the snapshot with 40 debris thrown until the last of them is gone.
constexpr uint32_t DebrisFrameLimit = 600;
constexpr uint16_t ManyDebris = 40;

void ReportWorst(benchmark::State& state, const char* prefix, const std::vector<double>& fastest,
                 const std::vector<FrameWork>& work, size_t worst) {
    const std::string name(prefix);
    state.counters[name + "worst_us"] = fastest[worst] / 1000;
    state.counters[name + "worst_frame"] = static_cast<double>(worst + 1);
    state.counters[name + "worst_actors"] = work[worst].Actors;
    state.counters[name + "worst_debris"] = work[worst].Debris;
    state.counters[name + "worst_draws"] = work[worst].QueuedDraws;
}

void ReportMost(benchmark::State& state, const std::vector<FrameWork>& work) {
    FrameWork most;
    for (const FrameWork& frame : work) {
        most.Actors = std::max(most.Actors, frame.Actors);
        most.Debris = std::max(most.Debris, frame.Debris);
        most.QueuedDraws = std::max(most.QueuedDraws, frame.QueuedDraws);
    }
    state.counters["most_actors"] = most.Actors;
    state.counters["most_debris"] = most.Debris;
    state.counters["most_draws"] = most.QueuedDraws;
}

// The worst of the frames that start with at least 40 debris blocks in flight, if any do.
void ReportManyDebris(benchmark::State& state, const std::vector<double>& fastest,
                      const std::vector<FrameWork>& work) {
    size_t frames = 0;
    size_t worst = 0;
    for (size_t i = 0; i < work.size(); ++i) {
        if (work[i].Debris < ManyDebris) continue;
        if (frames == 0 || fastest[i] > fastest[worst]) worst = i;
        ++frames;
    }
    state.counters["debris40_frames"] = static_cast<double>(frames);
    if (frames > 0) ReportWorst(state, "debris40_", fastest, work, worst);
}

void ReplayFrames(benchmark::State& state, const Replay& replay) {
    const std::vector<FrameWork> work = DescribeFrames(replay);
    std::vector<double> fastest;
    std::vector<double> times;
    for (auto _ : state) {
        TimeFrames(replay, times);
        state.SetIterationTime(std::accumulate(times.begin(), times.end(), 0.0) * 1e-9);
        KeepFastest(fastest, times);
    }
    if (fastest.empty() || fastest.size() != work.size()) {
        state.SkipWithError("the replays timed no frames or not the same frames");
        return;
    }
    std::vector<double> sorted = fastest;
    state.counters["frames"] = static_cast<double>(fastest.size());
    state.counters["median_us"] = Summarise(sorted).Median / 1000;
    const auto worst = static_cast<size_t>(std::max_element(fastest.begin(), fastest.end()) - fastest.begin());
    ReportWorst(state, "", fastest, work, worst);
    ReportMost(state, work);
    ReportManyDebris(state, fastest, work);
}

void BM_ReplayRecordedGame(benchmark::State& state) {
    KeyScript keys;
    if (!ReadKeyScript(RecordedKeys, keys)) {
        state.SkipWithError("cannot read the recorded game's keys");
        return;
    }
    Replay replay;
    replay.TickSeed = RecordedSeed;
    replay.Script = std::move(keys.Runs);
    replay.FrameLimit = static_cast<uint32_t>(keys.FrameCount);
    ReplayFrames(state, replay);
}

void BM_ReplayDebrisLanding(benchmark::State& state) {
    const GameRecords start = DebrisInFlight();
    Replay replay;
    replay.TickSeed = ScenarioSeed;
    replay.Start = &start;
    replay.FrameLimit = DebrisFrameLimit;
    // Cut the replay just after the frame that starts with the last debris block.
    const std::vector<FrameWork> work = DescribeFrames(replay);
    const auto lastWithDebris = std::find_if(work.rbegin(), work.rend(), [](const FrameWork& frame) {
        return frame.Debris > 0;
    });
    replay.FrameLimit = static_cast<uint32_t>(work.rend() - lastWithDebris) + 1;
    ReplayFrames(state, replay);
}

BENCHMARK(BM_ReplayRecordedGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(GameReplays);
BENCHMARK(BM_ReplayDebrisLanding)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(DebrisReplays);

}  // namespace
}  // namespace zirk::bench
