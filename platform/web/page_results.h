#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "results/best_results.h"
#include "results/game_result.h"
#include "results/pace.h"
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
    // The pace of that setting's best game, for the panel's splits (none without one).
    const LevelClocks& BestPace() const;
    // The best games' paces the page keeps, one FormatPaceLine a line; other lines are left out.
    void LoadPaces(std::string_view lines);

    // The game that just ended, kept as file (a name made as the native homes make it), record
    // its key script so far: its results line and the bests it set ("" for none, and for a
    // game in which no key was pressed), and it joins the results. False for a game that
    // never left Ready, or a name that is not a game file's. A game that takes the first
    // place of its table has its pace found from record, for KeptPace.
    bool Keep(const PlayerState& player, GameEnding end, uint32_t seed, uint32_t frames, std::string_view record,
              std::string_view file, std::string& line, std::string& newBests);
    // The pace line of the game Keep kept last when it became a best, for the page to keep
    // with it; "" when it did not.
    const std::string& KeptPace() const { return keptPace_; }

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
    std::map<std::string, LevelClocks> paces_;  // by game file
    std::string keptPace_;
};

}  // namespace zirk
