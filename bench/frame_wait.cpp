// Usage: zirk-frame-wait [--frames-only] ZIRK RECORD [SECONDS]
// What the terminal game's wait between frames costs and how well it keeps time.
// 1. The terminal backend itself (TerminalHost, linked in) in a pseudo-terminal, a frame's
//    wait, keys and present for SECONDS (10): each frame's start error (its start minus the
//    start of the frame before plus 1/60 s), p50, p99 and max, and the processor it used.
// 2. The zirk program in a pseudo-terminal, the processor it used over SECONDS each: playing
//    (the first 8 s of a game, no key pressed), paused, on the report after its top-out,
//    while the terminal is too small, and watching RECORD paused.
// --frames-only: only the first. Figures only: nothing here passes or fails on them. Run it
// with a busy job on every processor (stress-ng --cpu $(nproc)), builds before and after a
// change taking turns, to compare.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/pty_child.h"
#include "host/running.h"
#include "platform/terminal/monotonic_clock.h"
#include "platform/terminal/terminal_host.h"
#include "render/screen_buffer.h"

namespace {

using zirk::Drain;
using zirk::StartInPty;
using Clock = std::chrono::steady_clock;
constexpr int64_t FrameNs = 16666667;

void Pump(int master, bool& answered, Clock::duration span) {
    const auto until = Clock::now() + span;
    while (Clock::now() < until) {
        pollfd fds = {master, POLLIN, 0};
        if (poll(&fds, 1, 5) > 0 && (fds.revents & POLLIN)) Drain(master, answered);
    }
}

struct FrameFigures {
    double P50Us, P99Us, MaxUs, CpuPercent;
};

// In the child: the backend's frames for the given time, their start errors and processor.
void RunFrames(int seconds, int resultFile) {
    zirk::TerminalHost host;
    host.Open();
    static zirk::ScreenBuffer screen;
    for (int i = 0; i < 30; ++i) {  // settle after the start
        host.WaitForFrame();
        host.SampleKeys();
        host.Present(screen);
    }
    const int frames = seconds * 60;
    std::vector<int64_t> starts(static_cast<size_t>(frames));
    rusage before = {}, after = {};
    getrusage(RUSAGE_SELF, &before);
    const int64_t wallStart = zirk::MonotonicNs();
    for (int i = 0; i < frames; ++i) {
        host.WaitForFrame();
        starts[static_cast<size_t>(i)] = zirk::MonotonicNs();
        host.SampleKeys();
        host.Present(screen);
    }
    const int64_t wall = zirk::MonotonicNs() - wallStart;
    getrusage(RUSAGE_SELF, &after);
    host.Close();
    std::vector<double> errors;
    for (size_t i = 1; i < starts.size(); ++i) {
        errors.push_back(static_cast<double>(starts[i] - starts[i - 1] - FrameNs) / 1000.0);
    }
    std::sort(errors.begin(), errors.end());
    const auto cpuUs = [](const rusage& r) {
        return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e6 +
               static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec);
    };
    FrameFigures figures = {errors[errors.size() / 2], errors[errors.size() * 99 / 100], errors.back(),
                            100.0 * (cpuUs(after) - cpuUs(before)) / (static_cast<double>(wall) / 1000.0)};
    [[maybe_unused]] const ssize_t written = write(resultFile, &figures, sizeof figures);
}

bool MeasureFrames(int seconds, FrameFigures& figures) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    int master = -1;
    const pid_t child = StartInPty(master, 80, 50);
    if (child == 0) {
        close(pipeEnds[0]);
        RunFrames(seconds, pipeEnds[1]);
        _exit(0);
    }
    close(pipeEnds[1]);
    bool answered = false;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) != child) Pump(master, answered, std::chrono::milliseconds(20));
    close(master);
    const bool read_ = read(pipeEnds[0], &figures, sizeof figures) == sizeof figures;
    close(pipeEnds[0]);
    return read_;
}

// Processor time of a (single-threaded) process so far, in seconds: the scheduler's own
// count in nanoseconds, finer than the clock ticks of /proc/PID/stat.
double CpuSeconds(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/schedstat";
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return -1;
    unsigned long long runNs = 0;
    const bool read = std::fscanf(file, "%llu", &runNs) == 1;
    std::fclose(file);
    return read ? static_cast<double>(runNs) / 1e9 : -1;
}

double CpuPercentOver(pid_t pid, int master, bool& answered, int seconds) {
    const double before = CpuSeconds(pid);
    const auto start = Clock::now();
    Pump(master, answered, std::chrono::seconds(seconds));
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return 100.0 * (CpuSeconds(pid) - before) / wall;
}

void Type(int master, const char* bytes) { [[maybe_unused]] const ssize_t typed = write(master, bytes, std::strlen(bytes)); }

void Resize(int master, uint16_t columns, uint16_t rows) {
    winsize size = {};
    size.ws_row = rows;
    size.ws_col = columns;
    ioctl(master, TIOCSWINSZ, &size);
}

void EndChild(pid_t child, int master, bool& answered) {
    Type(master, "\x1b");
    int status = 0;
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (waitpid(child, &status, WNOHANG) != child) {
        if (Clock::now() > end) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        Pump(master, answered, std::chrono::milliseconds(20));
    }
    close(master);
}

pid_t StartGame(const char* zirk, const char* replay, const std::string& data, int& master) {
    const pid_t child = StartInPty(master, 80, 50);
    if (child == 0) {
        setenv("ZIRK_DATA_DIR", data.c_str(), 1);
        if (replay != nullptr) {
            execl(zirk, zirk, "--replay", replay, static_cast<char*>(nullptr));
        } else {
            execl(zirk, zirk, static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    return child;
}

}  // namespace

int main(int argc, char** argv) {
    const bool framesOnly = argc > 1 && std::strcmp(argv[1], "--frames-only") == 0;
    if (framesOnly) {
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fputs("usage: zirk-frame-wait [--frames-only] ZIRK RECORD [SECONDS]\n", stderr);
        return 2;
    }
    const char* zirk = argv[1];
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 10;
    char folder[] = "/tmp/zirk-frame-wait-XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    const std::string data = std::string(folder) + "/data";

    FrameFigures frames = {};
    if (MeasureFrames(seconds, frames)) {
        std::printf("frame start error  p50 %7.1f us  p99 %7.1f us  max %8.1f us  processor %5.1f %%\n", frames.P50Us,
                    frames.P99Us, frames.MaxUs, frames.CpuPercent);
    }
    if (framesOnly) return 0;

    int master = -1;
    bool answered = false;
    pid_t game = StartGame(zirk, nullptr, data, master);
    Pump(master, answered, std::chrono::milliseconds(500));
    // An untouched game tops out about 9 s into its play.
    const int playing = std::min(seconds, 8);
    std::printf("zirk playing       processor %5.2f %% (%d s)\n", CpuPercentOver(game, master, answered, playing),
                playing);
    Type(master, "p");
    Pump(master, answered, std::chrono::milliseconds(300));
    std::printf("zirk paused        processor %5.2f %%\n", CpuPercentOver(game, master, answered, seconds));
    Resize(master, 60, 30);
    Pump(master, answered, std::chrono::milliseconds(300));
    std::printf("zirk too small     processor %5.2f %%\n", CpuPercentOver(game, master, answered, seconds));
    Resize(master, 80, 50);
    Type(master, "p");
    Pump(master, answered, std::chrono::seconds(20));  // an untouched game tops out before then
    std::printf("zirk on the report processor %5.2f %%\n", CpuPercentOver(game, master, answered, seconds));
    EndChild(game, master, answered);

    game = StartGame(zirk, argv[2], data, master);
    Pump(master, answered, std::chrono::milliseconds(500));
    Type(master, " ");
    Pump(master, answered, std::chrono::milliseconds(300));
    std::printf("replay paused      processor %5.2f %%\n", CpuPercentOver(game, master, answered, seconds));
    EndChild(game, master, answered);
    const std::string remove = std::string("rm -rf ") + folder;
    return std::system(remove.c_str()) == 0 ? 0 : 1;
}
