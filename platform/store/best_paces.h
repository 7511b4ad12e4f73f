#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/game_store.h"
#include "results/game_result.h"
#include "results/pace.h"
#include "script/key_script.h"
#include "script/replay.h"

namespace zirk {

// The clock at each level of each setting's best game (the first of its table), kept in
// pace.txt beside the results index, a line a game (FormatPaceLine). A game's pace is found
// by playing its record once, when it becomes the best, so that a start only reads the file.
class BestPaces {
public:
    // Reads pace.txt. A setting's best without its line (a folder older than the file, a
    // damaged line) is played for it; a line of a game no longer a best is dropped; the
    // file is then written whole again. What went wrong is a line in notes.
    void Load(const GameStore& store, const std::vector<GameResult>& results, std::vector<std::string>& notes);

    // The pace of a setting's best game; one without a level (Any false) when there is none.
    const LevelClocks& Of(const std::vector<GameResult>& results, std::string_view setting) const;

    // After a game joined results: when it took the first place of its table, its pace,
    // from script (its record), replaces the one before and the file is written. A line
    // in problems when it cannot be.
    void GameKept(const GameStore& store, const std::vector<GameResult>& results, const GameResult& game,
                  const KeyScript& script, std::vector<std::string>& problems);

    // The pace a watched game is set against: the best game's of its setting, or when the
    // watched game is that one (the same seed and keys), the next game's, played for it
    // now. None when there is no other.
    const LevelClocks& OtherThan(const GameStore& store, const std::vector<GameResult>& results,
                                 std::string_view setting, const ReplayOptions& watched, LevelClocks& played) const;

    static std::string PacePath(const GameStore& store);

private:
    bool Save(const GameStore& store, std::string& error) const;

    std::map<std::string, LevelClocks> paces_;  // by game file
};

}  // namespace zirk
