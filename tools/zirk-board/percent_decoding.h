#pragma once
#include <string>
#include <string_view>

namespace zirk::board {

// A URL's path or query text with each %XX written as its byte; a '%' not followed by two
// hex digits stays as it is. In a query, '+' is a space as well; in a path it is itself.
enum class PlusIs { Plus, Space };
std::string PercentDecoded(std::string_view text, PlusIs plus);

}  // namespace zirk::board
