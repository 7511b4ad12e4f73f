#pragma once
#include <cstdint>
#include <vector>

#include "script/key_script.h"
#include "state/game_records.h"

namespace zirk::testing {

// A game played by the autoplayer for up to frameLimit frames, as a recorded script.
std::vector<ScriptRun> AutoplayedScript(uint32_t tickSeed, uint32_t frameLimit);

// The records after a straight run of the script's first frames, as zirk-sim runs them.
GameRecords StraightRun(uint32_t tickSeed, const std::vector<ScriptRun>& script, uint32_t frames);

}  // namespace zirk::testing
