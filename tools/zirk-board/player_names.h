#pragma once
#include <string>
#include <string_view>

namespace zirk::board {

// The longest name, in characters (code points).
constexpr size_t MaxNameCharacters = 20;

// A player's name: 1 to 20 characters, letters and digits of any script, space, '-', '_'
// and '.', neither starting nor ending with a space, in UTF-8. True with the name folded
// to lower case in key (two names that differ only in case are one name); false with the
// problem, one line.
bool CheckPlayerName(std::string_view name, std::string& key, std::string& problem);

}  // namespace zirk::board
