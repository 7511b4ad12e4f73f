/*
 * Replaces the first line of a game's text with a seed line, in memory or in its file.
 */
#include "platform/store/seed_line_file.h"

#include "platform/store/game_store.h"
#include "platform/store/store_files.h"

namespace zirk {

std::string WithSeedLine(std::string_view text, const GameIdentity& identity) {
    char line[SeedLineCapacity];
    const size_t length = FormatSeedLine(identity, line);
    const size_t lineEnd = text.find('\n');
    std::string out(line, length);
    // The rest is taken from the newline on, so the old line break is reused. A text without one
    // is all first line: it is replaced entirely and gains a newline.
    out += lineEnd == std::string_view::npos ? std::string_view("\n") : text.substr(lineEnd);
    return out;
}

bool RewriteSeedLine(const std::string& path, const GameIdentity& identity, std::string& error) {
    std::string text;
    bool missing = false;
    if (!store::ReadWholeFile(path, GameStore::GameFileLimit, text, missing, error)) return false;
    return store::ReplaceWhole(path, WithSeedLine(text, identity), error);
}

}  // namespace zirk
