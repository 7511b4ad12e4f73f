// Usage: zirk-flood-rate ZIRK ZIRK_SIM [SECONDS]
// The terminal game's frame rate under a flood of input, as a ratio against the same run
// without one: the game in a pseudo-terminal whose output is read and thrown away, left
// alone for SECONDS (8) while the flood is typed as fast as the game takes it, then Escape.
// Its record counts the frames it played; each flood's figure is 60 times its frames over
// the unflooded run's. Figures only: nothing here passes or fails on them.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/pty_child.h"

namespace {

using zirk::Drain;
using zirk::StartInPty;
using Clock = std::chrono::steady_clock;

struct Flood {
    const char* Name;
    std::string Bytes;  // typed again and again; empty for none
};

// The frames of one game flooded for the given time, or -1.
long FramesOf(const char* zirk, const char* sim, const Flood& flood, int seconds) {
    const std::string record = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zirk-flood-" +
                               std::to_string(getpid()) + ".keys";
    int master = -1;
    const pid_t child = StartInPty(master, 80, 50);
    if (child < 0) return -1;
    if (child == 0) {
        execl(zirk, zirk, "--record", record.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    bool answered = false;
    std::string chunk;
    while (!flood.Bytes.empty() && chunk.size() < 4096) chunk += flood.Bytes;
    const auto pump = [&](Clock::time_point until, bool typing) {
        while (Clock::now() < until) {
            pollfd fds = {master, static_cast<short>(POLLIN | (typing ? POLLOUT : 0)), 0};
            if (poll(&fds, 1, 1) <= 0) continue;
            if (fds.revents & POLLIN) Drain(master, answered);
            if (typing && (fds.revents & POLLOUT)) {
                [[maybe_unused]] const ssize_t typed = write(master, chunk.data(), chunk.size());
            }
        }
    };
    pump(Clock::now() + std::chrono::milliseconds(500), false);  // start-up and the first frames
    pump(Clock::now() + std::chrono::seconds(seconds), !chunk.empty());
    pump(Clock::now() + std::chrono::milliseconds(300), false);
    [[maybe_unused]] const ssize_t escaped = write(master, "\x1b", 1);
    int status = 0;
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (waitpid(child, &status, WNOHANG) != child) {
        if (Clock::now() > end) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        pump(Clock::now() + std::chrono::milliseconds(10), false);
    }
    close(master);
    const std::string command = std::string(sim) + " " + record + " --dump state";
    long frames = -1;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        if (std::fscanf(pipe, "{\"frames\":%ld", &frames) != 1) frames = -1;
        pclose(pipe);
    }
    std::remove(record.c_str());
    return frames;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: zirk-flood-rate ZIRK ZIRK_SIM [SECONDS]\n", stderr);
        return 2;
    }
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 8;
    const Flood floods[] = {
        {"no flood", ""},
        {"focus reports", "\x1b[I"},
        // Escape sequences cut short, each Escape followed at once by the next one's start.
        {"escape fragments", "\x1b[1;5\x1b[\x1bO\x1b[?\x1b[2\x1b[<"},
    };
    long base = 0;
    for (const Flood& flood : floods) {
        const long frames = FramesOf(argv[1], argv[2], flood, seconds);
        if (flood.Bytes.empty()) base = frames;
        std::printf("%-16s %5ld frames  %5.1f frames a second\n", flood.Name, frames,
                    base > 0 ? 60.0 * static_cast<double>(frames) / static_cast<double>(base) : 0.0);
    }
    return 0;
}
