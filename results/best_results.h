#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "results/game_result.h"

namespace zirk {

// a ranks above b: the higher grade, then the higher level, then the shorter clock; of two
// equal games the earlier one keeps its place.
bool RanksAbove(const GameResult& a, const GameResult& b);

// Indexes into results of the games of one setting, best first, at most limit of them.
std::vector<size_t> RankedGames(const std::vector<GameResult>& results, std::string_view setting, size_t limit);

// The index into results of the first game of a setting's table, or results.size() when it
// has none. Allocates nothing, so it may run while a game is played.
size_t FirstOfTable(const std::vector<GameResult>& results, std::string_view setting);

// The index into results of the game that ended last (a game file's name is its time), or
// results.size() when there is none.
size_t LastEnded(const std::vector<GameResult>& results);

// The settings the results hold, the default game ("") first, then the others by name.
std::vector<std::string> SettingsOf(const std::vector<GameResult>& results);

// The best of each thing over the games of one setting.
struct PersonalBests {
    bool HasGrade = false;
    uint16_t Grade = 0;
    bool HasTime = false;  // a game that reached level 999
    GameClock Time = {0, 0, 0};
    bool HasSection[SectionCount] = {};
    GameClock Section[SectionCount] = {};
    // Index into the results of the game that holds each section's best.
    size_t SectionGame[SectionCount] = {};
    // The first game of the table (RanksAbove): its grade, level and clock, which a later
    // game must beat to take its place.
    bool HasTop = false;
    uint16_t TopGrade = 0;
    uint16_t TopLevel = 0;
    uint32_t TopFrames = 0;
};

PersonalBests BestsOf(const std::vector<GameResult>& results, std::string_view setting);
// Adds one more game of the bests' setting.
void AddToBests(PersonalBests& bests, const GameResult& game, size_t index);

// The bests game set against the bests before it, as the report's line names them:
// "New best: grade S4; time 08:12:33; sections 3, 4" (sections counted from 1), and "first
// place, level 123" for a game that tops its table without a better grade; empty when it set none,
// and for a game in which no key was pressed (keysPressed false), which is no feat.
std::string NewBestsLine(const PersonalBests& before, const GameResult& game, bool keysPressed);

// Which game `--replay best|last|N` means: best, the top game of the default game; last,
// the game that ended last; N, the N-th game as the scores table numbers them. True with
// the index in chosen; false with a line for the player in error. A word that is none of
// these is not a choice (IsReplayChoice), but a file.
bool IsReplayChoice(std::string_view word);
bool ChooseReplay(const std::vector<GameResult>& results, std::string_view word, size_t& chosen, std::string& error);

// The games of the scores table in the order it numbers them: the ten best of the default
// game, then the ten best of each practice setting.
std::vector<size_t> ScoresOrder(const std::vector<GameResult>& results);

// The scores table as `zirk --scores` prints it.
std::string ScoresText(const std::vector<GameResult>& results);

}  // namespace zirk
