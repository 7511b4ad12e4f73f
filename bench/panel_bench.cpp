// The terminal's side panel over a recorded game: composing it from player 0's record and
// diffing it against the panel shown, as each Present does. An iteration is the whole
// recording; the counters are per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/recorded_game.h"
#include "bench/sample_stats.h"
#include "host/side_panel.h"
#include "platform/terminal/output_buffer.h"
#include "platform/terminal/screen_diff.h"

namespace zirk::bench {
namespace {

// The game of the present benchmark: autoplayed, lasting past the frames recorded.
constexpr uint32_t RecordedSeed = 737;
constexpr uint32_t RecordedFrames = 4000;

void BM_SidePanel(benchmark::State& state) {
    const std::vector<PlayerState> players = RecordPlayers(RecordedSeed, RecordedFrames);
    std::vector<double> nanoseconds;
    std::vector<double> bytes;
    SidePanel shown{};
    SidePanel next{};
    OutputBuffer out(CellDiffMaxBytes(PanelCellCount));
    for (auto _ : state) {
        double seconds = 0;
        bool first = true;
        for (const PlayerState& player : players) {
            const auto start = std::chrono::steady_clock::now();
            ComposeSidePanel(player, next);
            out.Clear();
            AppendCellDiff(shown.Cells, next.Cells, PanelColumns, PanelRows, first, ScreenOrigin{0, 0}, out);
            shown = next;
            const auto end = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(out.Data());
            const double elapsed = std::chrono::duration<double, std::nano>(end - start).count();
            nanoseconds.push_back(elapsed);
            bytes.push_back(static_cast<double>(out.Size()));
            seconds += elapsed / 1e9;
            first = false;
        }
        state.SetIterationTime(seconds);
    }
    const SampleStats time = Summarise(nanoseconds);
    const SampleStats written = Summarise(bytes);
    state.counters["frames"] = static_cast<double>(players.size());
    state.counters["us_median"] = time.Median / 1000;
    state.counters["us_p99"] = time.P99 / 1000;
    state.counters["us_max"] = time.Max / 1000;
    state.counters["bytes_median"] = written.Median;
    state.counters["bytes_p99"] = written.P99;
    state.counters["bytes_max"] = written.Max;
}

BENCHMARK(BM_SidePanel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace zirk::bench
