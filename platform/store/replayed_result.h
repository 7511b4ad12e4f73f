#pragma once
#include <string>
#include <string_view>

#include "results/game_result.h"

namespace zirk {

// The results of a kept game, found again by playing its key script through the core over
// the null backend (so it lives here, above the backends, not in results/): the
// game is exact, so they are the ones it had when it was played. Resets every game global:
// never while a game runs. False with a reason when the text is not a key script with a
// seed line, or is a game that never left Ready.
bool ReplayedResult(std::string_view scriptText, std::string_view fileName, GameResult& result, std::string& error);

}  // namespace zirk
