// The pace against the best game: what a game's end pays when it becomes the best (its
// record played once for its clock at each level), and what each frame pays (the clock
// observed, the splits composed into the panel).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/recorded_game.h"
#include "host/side_panel.h"
#include "results/splits.h"
#include "viewer/record_pace.h"

namespace zirk::bench {
namespace {

std::string ReadRecord(const char* name) {
    std::ifstream file(std::string(ZIRK_BENCH_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The pinned game (6 minutes, 21,941 frames, to level 398), played through the core for its
// pace: once per iteration.
void BM_PaceOfRecord(benchmark::State& state) {
    const std::string record = ReadRecord("../tests/recorded/pinned-careful-seed1150.keys");
    LevelClocks clocks;
    for (auto _ : state) benchmark::DoNotOptimize(PaceOfRecord(record, clocks));
    state.counters["levels"] = clocks.Any ? clocks.Last - clocks.First + 1 : 0;
}
BENCHMARK(BM_PaceOfRecord)->Unit(benchmark::kMillisecond);

// Each frame of a recorded game: its pace observed and the panel's bests and splits
// composed against a best game of the same clocks.
void BM_PaceSplitsPerFrame(benchmark::State& state) {
    const std::vector<PlayerState> players = RecordPlayers(737, 4000);
    LevelClocks best;
    for (const PlayerState& player : players) best.Observe(player);
    PersonalBests bests;
    SidePanel panel{};
    LevelClocks own;
    for (auto _ : state) {
        for (const PlayerState& player : players) {
            own.Observe(player);
            ComposeBests(player, bests, own, best, panel);
        }
        benchmark::DoNotOptimize(panel.Cells);
    }
    state.counters["frames"] = static_cast<double>(players.size());
}
BENCHMARK(BM_PaceSplitsPerFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zirk::bench
