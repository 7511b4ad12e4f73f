#pragma once
#include <string>
#include <string_view>

#include "results/game_result.h"

namespace zirk {

// One line of the results index, without its line break:
//   zirk1 WHEN FILE seed=N frames=N end=WORD grade=G level=N score=N time=MM:SS:HH
//   medals=DDDDDD sections=T,T,...,T setting=WORDS [size=N hash=16HEX]
// (one line; a section not closed is "-", the default game's setting "-", a setting's
// words joined by '_'; the file's size and hash when HasFileCheck). The setting is read
// back in its one order, whatever the order the line wrote it in.
std::string FormatResultLine(const GameResult& result);
// Reads a line made by FormatResultLine back, exactly; false for anything else.
bool ParseResultLine(std::string_view line, GameResult& result);

}  // namespace zirk
