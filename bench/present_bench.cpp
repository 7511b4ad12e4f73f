// Putting a recorded game on a terminal: the backend's screen diff, a full redraw of all
// 4000 cells every frame, and curses, over the same frames in the same run. An iteration
// is the whole recording; the counters are per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/curses_presenter.h"
#include "bench/memory_sink.h"
#include "bench/recorded_game.h"
#include "bench/sample_stats.h"
#include "platform/terminal/output_buffer.h"
#include "platform/terminal/screen_diff.h"

namespace zirk::bench {
namespace {

// An autoplayed game that lasts past the 4,000 frames recorded (it tops out at frame 4,539).
constexpr uint32_t RecordedSeed = 737;
constexpr uint32_t RecordedFrames = 4000;

const std::vector<ScreenBuffer>& Recording() {
    static const std::vector<ScreenBuffer> frames = RecordGame(RecordedSeed, RecordedFrames);
    return frames;
}

using Clock = std::chrono::steady_clock;

struct PresentFigures {
    std::vector<double> Nanoseconds;
    std::vector<double> Bytes;
    double TotalNanoseconds = 0;
    double TotalBytes = 0;

    void Add(Clock::time_point start, Clock::time_point end, double bytes) {
        const double nanoseconds = std::chrono::duration<double, std::nano>(end - start).count();
        Nanoseconds.push_back(nanoseconds);
        Bytes.push_back(bytes);
        TotalNanoseconds += nanoseconds;
        TotalBytes += bytes;
    }

    void Report(benchmark::State& state) {
        const double frames = static_cast<double>(Bytes.size());
        const SampleStats time = Summarise(Nanoseconds);
        const SampleStats bytes = Summarise(Bytes);
        state.counters["frames"] = frames;
        state.counters["us_median"] = time.Median / 1000;
        state.counters["us_p99"] = time.P99 / 1000;
        state.counters["us_max"] = time.Max / 1000;
        state.counters["us_mean"] = TotalNanoseconds / frames / 1000;
        state.counters["bytes_median"] = bytes.Median;
        state.counters["bytes_p99"] = bytes.P99;
        state.counters["bytes_max"] = bytes.Max;
        state.counters["bytes_mean"] = TotalBytes / frames;
    }
};

// The backend's Present: the diff against the grid shown last, one write, then the grid
// kept for the next frame. The first frame is a full repaint, as on the terminal.
class DiffPresenter {
public:
    explicit DiffPresenter(bool alwaysFull) : alwaysFull_(alwaysFull), out_(ScreenDiffMaxBytes) {}

    size_t Present(const ScreenBuffer& screen) {
        out_.Clear();
        AppendScreenDiff(previous_, screen, alwaysFull_ || first_, ScreenOrigin{0, 0}, out_);
        if (out_.Size() > 0) sink_.Write(out_.Data(), out_.Size());
        previous_ = screen;
        first_ = false;
        return sink_.TakeBytesWritten();
    }

private:
    bool alwaysFull_;
    bool first_ = true;
    ScreenBuffer previous_{};
    OutputBuffer out_;
    MemorySink sink_;
};

template <typename Presenter, typename BytesOf>
double PresentAll(Presenter& presenter, BytesOf bytesOf, PresentFigures& figures) {
    double seconds = 0;
    for (const ScreenBuffer& frame : Recording()) {
        const Clock::time_point start = Clock::now();
        const double bytes = bytesOf(presenter, frame);
        const Clock::time_point end = Clock::now();
        figures.Add(start, end, bytes);
        seconds += std::chrono::duration<double>(end - start).count();
    }
    return seconds;
}

double DiffBytes(DiffPresenter& presenter, const ScreenBuffer& frame) {
    return static_cast<double>(presenter.Present(frame));
}

double CursesBytes(CursesPresenter& presenter, const ScreenBuffer& frame) {
    presenter.Present(frame);
    return static_cast<double>(presenter.TakeBytesWritten());
}

CursesPresenter& Curses() {
    static CursesPresenter presenter;
    return presenter;
}

void BM_PresentScreenDiff(benchmark::State& state) {
    PresentFigures figures;
    for (auto _ : state) {
        DiffPresenter presenter(false);
        state.SetIterationTime(PresentAll(presenter, DiffBytes, figures));
    }
    figures.Report(state);
}

void BM_PresentFullRedraw(benchmark::State& state) {
    PresentFigures figures;
    for (auto _ : state) {
        DiffPresenter presenter(true);
        state.SetIterationTime(PresentAll(presenter, DiffBytes, figures));
    }
    figures.Report(state);
}

void BM_PresentCurses(benchmark::State& state) {
    PresentFigures figures;
    for (auto _ : state) {
        // Starts from a cleared terminal, as the diff starts from a full repaint.
        Curses().RepaintAll();
        state.SetIterationTime(PresentAll(Curses(), CursesBytes, figures));
    }
    figures.Report(state);
}

// Both in turn over the same recording: the ratios the diff is held to.
void BM_PresentDiffToCurses(benchmark::State& state) {
    PresentFigures diff;
    PresentFigures curses;
    for (auto _ : state) {
        DiffPresenter presenter(false);
        double seconds = PresentAll(presenter, DiffBytes, diff);
        Curses().RepaintAll();
        seconds += PresentAll(Curses(), CursesBytes, curses);
        state.SetIterationTime(seconds);
    }
    state.counters["bytes_ratio"] = diff.TotalBytes / curses.TotalBytes;
    state.counters["cpu_ratio"] = diff.TotalNanoseconds / curses.TotalNanoseconds;
}

BENCHMARK(BM_PresentScreenDiff)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PresentFullRedraw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PresentCurses)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PresentDiffToCurses)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace zirk::bench
