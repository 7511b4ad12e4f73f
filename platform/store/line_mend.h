#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "results/game_result.h"

namespace zirk {

// Two results of one game: the same play (every value the game made, whatever setting
// each was ranked under).
bool SamePlay(const GameResult& a, const GameResult& b);

enum class LineMend : uint8_t {
    Mended,     // another practice setting plays the record to the line: the record now names it
    NotMended,  // no setting does (or the record could not be written again)
};

// A kept game (path, its text script) whose record does not play to its index line (line):
// was it played with other practice settings than its seed line names (a game played
// again in practice, whose record said only "# seed N")? Every other setting is played
// against the line; the one that matches is written into the record's seed line (the file
// replaced whole) and its result into result. Else result is what the record plays to as
// it is. note: one line for the player either way. Resets the game globals.
// When mended, script is the record's new text.
LineMend MendAgainstLine(const std::string& path, std::string& script, const GameResult& line, GameResult& result,
                         std::string& note);

// A rebuild's check of a game played again (result, from script at path) against the line
// it had (old): when they differ, MendAgainstLine, and its note in notes.
void HoldAgainstLine(const std::string& path, std::string& script, const GameResult& old, GameResult& result,
                     std::vector<std::string>& notes);

}  // namespace zirk
