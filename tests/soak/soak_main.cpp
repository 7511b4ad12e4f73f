// zirk-soak: plays many seeded games with restless random keys through the headless host
// and checks the game's invariants after every frame.
//
//   zirk-soak [--first-seed S] [--games N] [--frames-per-game F] [--total-frames T]
//
// Games use the tick seeds S, S+1, ...; each runs until it tops out or F frames have passed.
// The run ends after N games, or once T frames have been played in all, whichever comes
// first. Exit status 0 when every frame passed every check.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/player_state.h"
#include "host/main_loop.h"
#include "tests/soak/invariants.h"
#include "tests/soak/key_stream.h"
#include "tests/soak/soak_host.h"

namespace {

struct SoakOptions {
    uint32_t FirstSeed = 1;
    uint64_t Games = 0;           // 0: no limit
    uint32_t FramesPerGame = 20000;
    uint64_t TotalFrames = 0;     // 0: no limit
};

bool ParseNumber(const char* text, uint64_t& value) {
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0' || text[0] == '-') return false;
    value = parsed;
    return true;
}

bool ParseOptions(int argc, char** argv, SoakOptions& options) {
    for (int i = 1; i < argc; ++i) {
        uint64_t value = 0;
        if (i + 1 >= argc || !ParseNumber(argv[i + 1], value)) return false;
        const std::string name = argv[i++];
        if (name == "--first-seed" && value <= UINT32_MAX) {
            options.FirstSeed = static_cast<uint32_t>(value);
        } else if (name == "--games") {
            options.Games = value;
        } else if (name == "--frames-per-game" && value >= 1 && value <= UINT32_MAX) {
            options.FramesPerGame = static_cast<uint32_t>(value);
        } else if (name == "--total-frames") {
            options.TotalFrames = value;
        } else {
            return false;
        }
    }
    return options.Games != 0 || options.TotalFrames != 0;
}

// The key stream's seed differs from the tick seed, so pieces and keys are not correlated.
uint64_t KeySeed(uint32_t tickSeed) { return 0x5EED000000000000ull ^ tickSeed; }

}  // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: zirk-soak [--first-seed S] [--games N] [--frames-per-game F] "
                     "[--total-frames T]  (N or T needed)\n");
        return 2;
    }

    const auto started = std::chrono::steady_clock::now();
    zirk::soak::InvariantChecker summary;
    uint64_t games = 0;
    uint64_t frames = 0;
    uint64_t toppedOut = 0;
    uint32_t longestGame = 0;
    uint32_t seed = options.FirstSeed;
    while ((options.Games == 0 || games < options.Games) &&
           (options.TotalFrames == 0 || frames < options.TotalFrames)) {
        zirk::ResetGameGlobals();
        zirk::soak::InvariantChecker checker;
        zirk::soak::SoakHost host(seed, zirk::soak::RandomKeyScript(KeySeed(seed), options.FramesPerGame),
                                  checker);
        const zirk::GameEnd end = zirk::RunGame(host, options.FramesPerGame);
        host.CheckFinalState();
        if (!host.Healthy()) {
            std::printf("zirk-soak: FAILED: tick seed %u, frame %u: %s\n", seed, host.FailedFrame(),
                        checker.Failure().c_str());
            return 1;
        }
        ++games;
        frames += host.FramesSampled();
        if (end == zirk::GameEnd::GameOver) ++toppedOut;
        if (host.FramesSampled() > longestGame) longestGame = host.FramesSampled();
        if (checker.MaxLevel > summary.MaxLevel) summary.MaxLevel = checker.MaxLevel;
        if (checker.MaxScore > summary.MaxScore) summary.MaxScore = checker.MaxScore;
        if (checker.MaxGrade > summary.MaxGrade) summary.MaxGrade = checker.MaxGrade;
        if (checker.MaxDraws > summary.MaxDraws) summary.MaxDraws = checker.MaxDraws;
        if (checker.MaxActors > summary.MaxActors) summary.MaxActors = checker.MaxActors;
        if (checker.MaxClockFrames > summary.MaxClockFrames) summary.MaxClockFrames = checker.MaxClockFrames;
        summary.SawLateGame = summary.SawLateGame || checker.SawLateGame;
        summary.SawCompleted = summary.SawCompleted || checker.SawCompleted;
        ++seed;
    }

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("zirk-soak: tick seeds %u..%u: %llu games (%llu topped out), %llu frames, longest "
                "game %u frames, %.1f s\n",
                options.FirstSeed, seed - 1, static_cast<unsigned long long>(games),
                static_cast<unsigned long long>(toppedOut), static_cast<unsigned long long>(frames),
                longestGame, seconds);
    std::printf("zirk-soak: highest level %u, score %u, grade %u, clock %u frames; at most %d draw "
                "requests and %d actors; late game %s, completed %s\n",
                summary.MaxLevel, summary.MaxScore, summary.MaxGrade, summary.MaxClockFrames,
                summary.MaxDraws, summary.MaxActors, summary.SawLateGame ? "seen" : "not seen",
                summary.SawCompleted ? "seen" : "not seen");
    return 0;
}
