#pragma once
#include <string>
#include <string_view>

#include "host/game_identity.h"

namespace zirk {

// text with its first line made identity's seed line and every other byte as it was.
std::string WithSeedLine(std::string_view text, const GameIdentity& identity);

// A record file's first line written again to name identity (a game found to have been
// stepped, or played with other settings than its line says), the frames untouched. The
// file is replaced whole or not at all. False with the reason.
bool RewriteSeedLine(const std::string& path, const GameIdentity& identity, std::string& error);

}  // namespace zirk
