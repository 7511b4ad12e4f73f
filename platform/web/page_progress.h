#pragma once
#include <string>
#include <vector>

#include "results/game_result.h"

namespace zirk {

// The page's progress view as JSON: each setting's games in the order they were played
// (file names sort by time), with what its chart draws, and the bests of each section as
// they stood after each game:
//   {"settings":[{"setting":S,"games":[G,...]},...]}   the default game's setting first
//   G = {"file":F,"when":W,"grade":N,"gradeText":T,"level":N,"time":N,"timeText":T,
//        "sections":[N|null x10],"bestSections":[N|null x10],"bestGames":[I|null x10]}
// times in frames (60 a second), a section not closed null; bestGames[s] is the index in
// games of the game that held section s's best then.
std::string ProgressJson(const std::vector<GameResult>& results);

}  // namespace zirk
