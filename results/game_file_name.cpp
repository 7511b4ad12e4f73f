/*
 * Recognises the names of kept games by their exact shape and rewrites the digits in them as a UTC
 * time.
 */
#include "results/game_file_name.h"

namespace zirk {
namespace {

bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::string WhenOfFileName(std::string_view name) {
    if (!IsGameFileName(name)) return {};
    std::string when;
    // "20240506-070809-123.keys" becomes "2024-05-06T07:08:09.123Z"; the fixed offsets rely on the
    // check above.
    when.append(name.substr(0, 4)).append("-").append(name.substr(4, 2)).append("-").append(name.substr(6, 2));
    when.append("T").append(name.substr(9, 2)).append(":").append(name.substr(11, 2)).append(":");
    when.append(name.substr(13, 2)).append(".").append(name.substr(16, 3)).append("Z");
    return when;
}

bool IsGameFileName(std::string_view name) {
    constexpr std::string_view Suffix = ".keys";
    // The length is tested first, so every later substr and index lies inside the name.
    if (name.size() != 19 + Suffix.size() || name.substr(19) != Suffix) return false;
    return AllDigits(name.substr(0, 8)) && name[8] == '-' && AllDigits(name.substr(9, 6)) && name[15] == '-' &&
           AllDigits(name.substr(16, 3));
}

}  // namespace zirk
