// Usage: zirk-frame-wait.exe [SECONDS]
// zirk.exe's wait between frames, in the console it runs in (a Windows console, or Wine on
// a terminal): WindowsConsoleHost's frames (wait, keys, present) for SECONDS (10), each
// frame's start error (its start minus the start of the frame before plus 1/60 s) as p50,
// p99 and max, and the processor the process used; then SECONDS paused, woken at the end by
// an input record another thread writes. Figures only: nothing here passes or fails on them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "host/running.h"
#include "platform/windows/windows_console_host.h"
#include "render/screen_buffer.h"

namespace {

double ProcessorSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1;
    const auto seconds = [](const FILETIME& time) {
        return static_cast<double>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

double Now(int64_t frequency) {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zirk;
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    WindowsConsoleHost host;
    host.Open();
    Running.store(1);  // played on whatever the window's size
    static ScreenBuffer screen;
    for (int i = 0; i < 30; ++i) {
        host.WaitForFrame();
        host.SampleKeys();
        host.Present(screen);
    }
    const int frames = seconds * 60;
    std::vector<double> starts(static_cast<size_t>(frames));
    const double cpuBefore = ProcessorSeconds();
    const double wallBefore = Now(frequency.QuadPart);
    for (int i = 0; i < frames; ++i) {
        host.WaitForFrame();
        starts[static_cast<size_t>(i)] = Now(frequency.QuadPart);
        host.SampleKeys();
        host.Present(screen);
    }
    const double playingCpu = (ProcessorSeconds() - cpuBefore) / (Now(frequency.QuadPart) - wallBefore);

    // Paused with nothing on its way: one wait, until the record written after SECONDS.
    Paused = 1;
    std::thread waker([seconds] {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        INPUT_RECORD wake{};
        wake.EventType = FOCUS_EVENT;
        wake.Event.FocusEvent.bSetFocus = TRUE;
        DWORD written = 0;
        WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), &wake, 1, &written);
    });
    const double pausedCpuBefore = ProcessorSeconds();
    const double pausedWallBefore = Now(frequency.QuadPart);
    host.WaitForFrame();
    const double pausedCpu =
        (ProcessorSeconds() - pausedCpuBefore) / (Now(frequency.QuadPart) - pausedWallBefore);
    waker.join();
    Paused = 0;
    host.Close();

    std::vector<double> errors;
    for (size_t i = 1; i < starts.size(); ++i) errors.push_back((starts[i] - starts[i - 1] - 1.0 / 60) * 1e6);
    std::sort(errors.begin(), errors.end());
    std::printf("frame start error  p50 %7.1f us  p99 %7.1f us  max %8.1f us  processor %5.2f %%\n",
                errors[errors.size() / 2], errors[errors.size() * 99 / 100], errors.back(), 100 * playingCpu);
    std::printf("paused             processor %5.2f %% (%d s)\n", 100 * pausedCpu, seconds);
    return 0;
}
