// What a start costs with many kept games: `zirk-kept-games make DIR N` makes a data folder
// of N kept games (the recorded game tests/recorded/topout-autoplayer-seed20.keys, N names linked to it, N index lines of varied results);
// `zirk-kept-games start DIR` does what the game does before its first frame (the store
// opened, the summary read, the best games' paces read, the keeper and its bests made) and `... best DIR` what
// `--replay best` does (the game chosen, its file read and checked), each printing its
// wall time in microseconds and the process's peak memory in KiB. bench/kept_games.sh runs them.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/store/game_keeper.h"
#include "platform/store/kept_games.h"
#include "platform/store/replayed_result.h"
#include "platform/store/results_summary.h"

namespace {

using namespace zirk;

long PeakKiB() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int Make(const std::string& folder, long count) {
    std::string script, error;
    bool missing = false;
    if (!store::ReadWholeFile(ZIRK_BENCH_SOURCE_DIR "/../tests/recorded/topout-autoplayer-seed20.keys", GameStore::GameFileLimit, script, missing, error)) {
        return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    }
    GameResult game;
    if (!ReplayedResult(script, "20200101-000000-000.keys", game, error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    game.HasFileCheck = true;
    game.FileSize = script.size();
    game.FileHash = store::HashBytes(store::FileHashStart, script.data(), script.size());
    mkdir(folder.c_str(), 0700);
    mkdir((folder + "/games").c_str(), 0700);
    const std::string first = folder + "/games/first.keys.source";
    std::FILE* file = std::fopen(first.c_str(), "wb");
    std::fwrite(script.data(), 1, script.size(), file);
    std::fclose(file);
    std::FILE* index = std::fopen((folder + "/results.txt").c_str(), "wb");
    for (long i = 0; i < count; ++i) {
        char name[64];
        // One game a second from 2020 on: names that sort by time, as the game makes them.
        std::snprintf(name, sizeof name, "2020%02ld%02ld-%02ld%02ld%02ld-000.keys", 1 + i / 2419200 % 12,
                      1 + i / 86400 % 28, i / 3600 % 24, i / 60 % 60, i % 60);
        link(first.c_str(), (folder + "/games/" + name).c_str());
        GameResult line = game;
        line.File = name;
        line.Grade = static_cast<uint16_t>(i * 7919 % (game.Grade + 1));
        line.Level = static_cast<uint16_t>(i * 104729 % (game.Level + 1));
        const std::string text = FormatResultLine(line) + "\n";
        std::fwrite(text.data(), 1, text.size(), index);
    }
    std::fclose(index);
    unlink(first.c_str());
    return 0;
}

int Start(bool best) {
    const auto begin = std::chrono::steady_clock::now();
    GameStore store;
    std::vector<GameResult> results;
    std::string storeError, error;
    std::vector<std::string> notes;
    size_t kept = 0;
    if (best) {
        std::string path;
        if (!ResolveReplayChoice("best", path, error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
        kept = path.size();
    } else {
        BestPaces paces;
        OpenStoreForGames(store, results, paces, storeError, notes);
        GameKeeper keeper(store, storeError, std::move(results), std::move(paces), nullptr);
        kept = keeper.Bests().HasGrade ? 1 : 0;
    }
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count();
    std::printf("%lld us, peak %ld KiB%s\n", static_cast<long long>(micros), PeakKiB(), kept != 0 ? "" : " (no bests)");
    for (const std::string& note : notes) std::fprintf(stderr, "zirk: %s\n", note.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make" && argc == 4) return Make(argv[2], std::atol(argv[3]));
    if ((mode == "start" || mode == "best") && argc == 3) {
        setenv("ZIRK_DATA_DIR", argv[2], 1);
        return Start(mode == "best");
    }
    std::fputs("usage: zirk-kept-games make DIR N | start DIR | best DIR\n", stderr);
    return 2;
}
