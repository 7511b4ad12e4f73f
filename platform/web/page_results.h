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
    // More of the kept games' results lines, one a line, as the page reads its index a part
    // at a time; a line that is not one is left out.
    void Add(std::string_view lines);
    // A game that could not be kept after all: no longer among the results.
    void Forget(std::string_view file);
    // A kept game's name taken by another tab: kept under newFile instead. False when no
    // game is kept as file.
    bool Rename(std::string_view file, std::string_view newFile);
    size_t Count() const { return results_.size(); }
    // A game of this setting (SettingWords of its identity) starts: the panel's bests.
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
    // place of its table has its pace found from record (PaceLineOf).
    bool Keep(const PlayerState& player, GameEnding end, const GameIdentity& identity, uint32_t frames,
              std::string_view record,
              std::string_view file, std::string& line, std::string& newBests);

    // The list as JSON: {"tables":[{"setting":S,"games":[G,...]},...],"recent":[G,...]}, the
    // tables ranked as the scores table ranks them (the default game first), the recent
    // games newest first; G is {"file":F,"row":R}, R the game's values in one line.
    std::string ListJson() const;

    // What the page's index keeps of the game kept as file, as JSON (see IndexRecordJson),
    // "" when no game is kept as file.
    std::string IndexRecordOf(std::string_view file) const;
    // The pace of the game kept as file when it became a best game (FormatPaceLine), which
    // the page keeps in its index record beside the line; "" for another game.
    std::string PaceLineOf(std::string_view file) const;
    // A setting's best game that has no pace yet (kept before the page kept paces), for the
    // page to find from its record; "" when every best game has one or was tried.
    std::string PaceWanted() const;
    // The pace of the game kept as file, from its record: its line, "" when the record does
    // not play (then the game is not asked for again).
    std::string FindPace(std::string_view file, std::string_view record);

    static constexpr size_t TableLength = 10;
    static constexpr size_t RecentLength = 10;

private:
    const GameResult* Find(std::string_view file) const;

    std::vector<GameResult> results_;
    std::string setting_;
    PersonalBests bests_;
    std::map<std::string, LevelClocks> paces_;  // by game file
};

// A game's record in the page's index, small and whole without its script, as JSON: its
// results line and what a chart of the player's progress reads of it: {"file":F,"line":L,
// "date":"2026-12-19T05:30:12.345Z","setting":"" or "practice visible","end":"topout",
// "grade":"S4","gradeIndex":13,"level":123,"score":1234,"time":"03:21:45","timeFrames":N,
// "sections":["00:40:12",null,...],"sectionFrames":[2412,null,...]} (a section not closed
// is null).
std::string IndexRecordJson(const GameResult& game);
// The same from a results line, "" for a line that is not one.
std::string IndexRecordOfLine(std::string_view line);

}  // namespace zirk
