#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "results/game_result.h"

namespace zirk {

// The few results a start needs of all the kept games: of each setting the games the
// scores table lists, those that hold a best (grade, time, a section), and the game that
// ended last. The scores, the bests, the splits and what --replay best|last|N means are
// the same of them as of every game, and a game added to them keeps it so: its size is
// bounded by the settings, whatever the number of games. Kept in the order given.
std::vector<GameResult> SummaryOf(const std::vector<GameResult>& results);

// summary.txt beside the index: "zirk-summary1 index=BYTES games=N", then the summary's
// results lines. BYTES is the index's size it was made from: any other size is an index
// that changed since.
struct ResultsSummary {
    uint64_t IndexBytes = 0;
    uint64_t Games = 0;
    std::vector<GameResult> Results;
};
std::string FormatSummary(const ResultsSummary& summary);
bool ParseSummary(std::string_view text, ResultsSummary& summary);

}  // namespace zirk
