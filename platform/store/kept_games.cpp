#include "platform/store/kept_games.h"

#include <cstdio>

#include "results/best_results.h"
#include "platform/store/results_summary.h"

namespace zirk {
namespace {

bool LoadAll(GameStore& store, std::vector<GameResult>& results, bool rebuild, std::string& error) {
    if (!store.Open(error)) return false;
    std::vector<std::string> notes;
    const bool ok = store.Load(results, notes, rebuild);
    for (const std::string& note : notes) std::fprintf(stderr, "zirk: %s\n", note.c_str());
    if (!ok) error = "cannot read the games in " + store.GamesFolder();
    return ok;
}

}  // namespace

int PrintScores(bool rebuild) {
    GameStore store;
    std::vector<GameResult> results;
    std::string error;
    if (!LoadAll(store, results, rebuild, error)) {
        std::fprintf(stderr, "zirk: %s\n", error.c_str());
        return 1;
    }
    if (rebuild) std::printf("Results of %llu games made again from %s\n\n", static_cast<unsigned long long>(store.GamesKept()),
                             store.GamesFolder().c_str());
    const std::string text = ScoresText(results);
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

bool ResolveReplayChoice(std::string_view word, std::string& path, std::string& error) {
    GameStore store;
    std::vector<GameResult> results;
    if (!LoadAll(store, results, false, error)) return false;
    size_t chosen = 0;
    if (!ChooseReplay(results, word, chosen, error)) return false;
    // The file is checked against its line before it is watched.
    std::string text;
    if (!store.ReadKeptGame(results[chosen], text, error)) return false;
    path = store.GamePath(results[chosen].File);
    return true;
}

void OpenStoreForGames(GameStore& store, std::vector<GameResult>& results, std::string& storeError,
                       std::vector<std::string>& notes) {
    if (!store.Open(storeError)) return;
    store.Load(results, notes);
}

}  // namespace zirk
