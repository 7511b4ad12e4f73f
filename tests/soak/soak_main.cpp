// zirk-soak: plays many seeded games with restless random keys through the headless host
// and checks the game's invariants after every frame.
//
//   zirk-soak [--first-seed S] [--games N] [--frames-per-game F] [--total-frames T]
//             [--style random|player|both] [--late-starts on|off] [--careful on|off]
//             [--write-script PATH]
//
// Games use the tick seeds S, S+1, ...; each runs until it tops out or F frames have passed
// (or a while after it is completed). The run ends after N games, or once T frames have been
// played in all, whichever comes first. The keys come from a restless random hand, from the
// autoplayer, or from each in turn (both, the default). With late starts on (the default),
// every other autoplayed game is taken up after its intro at a late level and clock. A
// careful autoplayer (off by default) never slips and lets each piece lock by itself: its
// games are slow and long, as a pinned recording wants.
// --write-script saves the keys of the
// last game as a zirk-sim key script. Exit status 0 when every frame passed every check.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "state/player_state.h"
#include "host/main_loop.h"
#include "tests/support/autoplayer.h"
#include "tests/soak/invariants.h"
#include "tests/support/key_stream.h"
#include "tests/soak/soak_watch.h"

namespace {

struct SoakOptions {
    uint32_t FirstSeed = 1;
    uint64_t Games = 0;           // 0: no limit
    uint32_t FramesPerGame = 20000;
    uint64_t TotalFrames = 0;     // 0: no limit
    bool RandomGames = true;
    bool PlayerGames = true;
    std::string ScriptPath;       // empty: none written
    bool LateStarts = true;
    bool Careful = false;         // the autoplayer never slips and lets each piece lock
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
        if (i + 1 >= argc) return false;
        const std::string name = argv[i++];
        const std::string text = argv[i];
        if (name == "--style" && (text == "random" || text == "player" || text == "both")) {
            options.RandomGames = text != "player";
            options.PlayerGames = text != "random";
            continue;
        }
        if (name == "--late-starts" && (text == "on" || text == "off")) {
            options.LateStarts = text == "on";
            continue;
        }
        if (name == "--careful" && (text == "on" || text == "off")) {
            options.Careful = text == "on";
            continue;
        }
        if (name == "--write-script") {
            options.ScriptPath = text;
            continue;
        }
        uint64_t value = 0;
        if (!ParseNumber(argv[i], value)) return false;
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

bool WriteScript(const std::string& path, const std::vector<uint8_t>& keys) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return false;
    std::fprintf(file, "# zirk-soak keys, one token per run of equal frames\n");
    for (size_t at = 0; at < keys.size();) {
        size_t length = 1;
        while (at + length < keys.size() && keys[at + length] == keys[at]) ++length;
        std::fprintf(file, "%02x*%zu\n", keys[at], length);
        at += length;
    }
    return std::fclose(file) == 0;
}

// Every other game of the autoplayer is taken up late, where random keys and the autoplayer
// never get by themselves: near the late-game switch, near the last section, near the
// clock's cap.
zirk::soak::StartPoint StartPointOf(bool byPlayer, uint64_t playerGame, const SoakOptions& options) {
    if (!options.LateStarts || !byPlayer || playerGame % 2 == 0) return {};
    switch ((playerGame / 2) % 3) {
        case 0: return {480, {14, 50, 0}};
        case 1: return {930, {25, 0, 0}};
        default: return {960, {40, 30, 0}};
    }
}

// The key stream's seed differs from the tick seed, so pieces and keys are not correlated.
uint64_t KeySeed(uint32_t tickSeed) { return 0x5EED000000000000ull ^ tickSeed; }

}  // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: zirk-soak [--first-seed S] [--games N] [--frames-per-game F] "
                     "[--total-frames T] [--style random|player|both] [--late-starts on|off] "
                     "[--careful on|off] [--write-script PATH]  "
                     "(N or T needed)\n");
        return 2;
    }

    const auto started = std::chrono::steady_clock::now();
    zirk::soak::InvariantChecker summary;
    uint64_t games = 0;
    uint64_t frames = 0;
    uint64_t toppedOut = 0;
    uint64_t randomGames = 0;
    uint64_t playerGames = 0;
    uint32_t longestGame = 0;
    uint32_t longestSeed = 0;
    uint32_t seed = options.FirstSeed;
    while ((options.Games == 0 || games < options.Games) &&
           (options.TotalFrames == 0 || frames < options.TotalFrames)) {
        zirk::ResetGameGlobals();
        zirk::soak::InvariantChecker checker;
        const bool byPlayer = options.PlayerGames && (!options.RandomGames || games % 2 == 1);
        zirk::testing::Autoplayer player(KeySeed(seed), options.Careful);
        zirk::HeadlessHost host(
            seed, byPlayer ? std::vector<zirk::ScriptRun>{} : zirk::testing::RandomKeyScript(KeySeed(seed), options.FramesPerGame));
        zirk::soak::SoakWatch watch(checker, byPlayer ? &player : nullptr, StartPointOf(byPlayer, playerGames, options));
        host.SetFrameHook(watch);
        const zirk::GameEnd end = zirk::RunGame(host, options.FramesPerGame);
        watch.CheckFinalState();
        if (!watch.Healthy()) {
            std::printf("zirk-soak: FAILED: tick seed %u, frame %u: %s\n", seed, watch.FailedFrame(),
                        checker.Failure().c_str());
            return 1;
        }
        if (!options.ScriptPath.empty() && !WriteScript(options.ScriptPath, watch.KeysPlayed())) {
            std::fprintf(stderr, "zirk-soak: cannot write %s\n", options.ScriptPath.c_str());
            return 2;
        }
        ++games;
        (byPlayer ? playerGames : randomGames) += 1;
        frames += watch.FramesSampled();
        if (end == zirk::GameEnd::GameOver) ++toppedOut;
        if (watch.FramesSampled() > longestGame) {
            longestGame = watch.FramesSampled();
            longestSeed = seed;
        }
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
    std::printf("zirk-soak: tick seeds %u..%u: %llu games (%llu random, %llu by the autoplayer; %llu "
                "topped out), %llu frames, longest game %u frames (tick seed %u), %.1f s\n",
                options.FirstSeed, seed - 1, static_cast<unsigned long long>(games),
                static_cast<unsigned long long>(randomGames), static_cast<unsigned long long>(playerGames),
                static_cast<unsigned long long>(toppedOut), static_cast<unsigned long long>(frames),
                longestGame, longestSeed, seconds);
    std::printf("zirk-soak: highest level %u, score %u, grade %u, clock %u frames; at most %d draw "
                "requests and %d actors; late game %s, completed %s\n",
                summary.MaxLevel, summary.MaxScore, summary.MaxGrade, summary.MaxClockFrames,
                summary.MaxDraws, summary.MaxActors, summary.SawLateGame ? "seen" : "not seen",
                summary.SawCompleted ? "seen" : "not seen");
    return 0;
}
