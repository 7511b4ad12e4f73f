#pragma once
#include <string>
#include <vector>

#include "results/game_result.h"

namespace zirk {

// `zirk --stats`: the player's progress over the kept games, as a terminal prints it in
// UTF-8. The games kept and the time played (the frames of every game), a one-line chart
// in block characters of the grade and of the level of each game of the default game,
// oldest first (the last ChartGames of them), and a line per setting with its games, time
// played and bests.
std::string StatsText(const std::vector<GameResult>& results);

// A one-line chart of values, one block character (U+2581..U+2588) each, the lowest value
// the lowest block and the highest the highest; all equal, the middle one. UTF-8.
std::string BlockChart(const std::vector<uint32_t>& values);

constexpr size_t ChartGames = 60;

}  // namespace zirk
