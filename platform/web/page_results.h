#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "results/best_results.h"
#include "results/game_result.h"
#include "state/player_state.h"

namespace zirk {

// The page's kept games as results: the lines the browser keeps beside each game, the
// bests of the game being played for its panel, and the list the page shows.
class PageResults {
public:
    // The kept games' results lines, one a line; a line that is not one is left out.
    void Load(std::string_view lines);
    // A game of this setting (its seed line's practice words) starts: the panel's bests.
    void GameStarted(std::string_view setting);
    const PersonalBests& Bests() const { return bests_; }
    // Every game loaded and kept, in no particular order.
    const std::vector<GameResult>& Games() const { return results_; }

    // The game that just ended, kept as file (a name made as the native homes make it):
    // its results line and the bests it set ("" for none), and it joins the results. False
    // for a game that never left Ready, or a name that is not a game file's.
    bool Keep(const PlayerState& player, GameEnding end, uint32_t seed, uint32_t frames, std::string_view seedLine,
              std::string_view file, std::string& line, std::string& newBests);

    // The list as JSON: {"tables":[{"setting":S,"games":[G,...]},...],"recent":[G,...]}, the
    // tables ranked as the scores table ranks them (the default game first), the recent
    // games newest first; G is {"file":F,"row":R}, R the game's values in one line.
    std::string ListJson() const;

    static constexpr size_t TableLength = 10;
    static constexpr size_t RecentLength = 10;

private:
    std::vector<GameResult> results_;
    std::string setting_;
    PersonalBests bests_;
};

}  // namespace zirk
