#pragma once
#include <string>
#include <string_view>

namespace zirk {

// A name the games folder may hold: made by the game itself (digits, '-', ".keys"), so
// that no name read from a file or a command line can point outside the folder.
bool IsGameFileName(std::string_view name);
// The time a game file's name holds, as GameResult::When writes it ("" for a name that is
// not a game's).
std::string WhenOfFileName(std::string_view name);

}  // namespace zirk
