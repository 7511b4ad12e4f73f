/*
 * Answers the score, stats and replay requests from the player's kept games, and readies the store
 * for a session of play. The three requests go through LoadAll, which opens the folder before
 * loading and sends the load's notes to standard error, so standard output carries only the text
 * asked for. Stats then read the whole index as well, since Load hands back just the summary.
 */
#include "platform/store/kept_games.h"

#include <cstdio>

#include "results/best_results.h"
#include "results/stats.h"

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

int Failed(const std::string& error) {
    std::fprintf(stderr, "zirk: %s\n", error.c_str());
    return 1;
}

// text on standard output: 0, or 1 when it could not all be written.
int PrintOut(const std::string& text) {
    // Output is buffered, so a full disk may show only at the flush; both calls must succeed for a
    // 0.
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int PrintScores(bool rebuild) {
    GameStore store;
    std::vector<GameResult> results;
    std::string error;
    if (!LoadAll(store, results, rebuild, error)) return Failed(error);
    if (rebuild) std::printf("Results of %llu games made again from %s\n\n", static_cast<unsigned long long>(store.GamesKept()),
                             store.GamesFolder().c_str());
    return PrintOut(ScoresText(results));
}

// Takes no lock. A missing index counts as no games: true, with results empty.
bool AllKeptResults(const GameStore& store, std::vector<GameResult>& results, std::string& error) {
    std::string index;
    bool missing = false;
    results.clear();
    if (!store::ReadWholeFile(store.IndexPath(), GameStore::IndexLimit, index, missing, error)) return missing;
    for (size_t start = 0; start < index.size();) {
        const size_t end = index.find('\n', start);
        // With 10 bytes and the last newline at 6, start becomes 7 and the final 3 bytes are left
        // out.
        if (end == std::string::npos) break;  // the torn end of a write still going on
        GameResult result;
        if (ParseResultLine(std::string_view(index).substr(start, end - start), result)) {
            result.When = WhenOfFileName(result.File);
            results.push_back(std::move(result));
        }
        start = end + 1;
    }
    return true;
}

int PrintStats() {
    GameStore store;
    std::vector<GameResult> results;
    std::string error;
    // The order matters: Load mends the index first, then AllKeptResults clears the summary's
    // results and refills them from it.
    if (!LoadAll(store, results, false, error) || !AllKeptResults(store, results, error)) return Failed(error);
    return PrintOut(StatsText(results));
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

void OpenStoreForGames(GameStore& store, std::vector<GameResult>& results, BestPaces& paces, std::string& storeError,
                       std::vector<std::string>& notes) {
    if (!store.Open(storeError)) return;
    // storeError tells only of a failed Open; trouble while loading reaches the caller through
    // notes.
    store.Load(results, notes);
    paces.Load(store, results, notes);
}

}  // namespace zirk
