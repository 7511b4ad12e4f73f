#pragma once
#include "results/pace.h"
#include "script/key_script.h"

namespace zirk {

// A recorded game's clock at each level it reached, found by playing its script through the
// core once (so the best game's pace is known without watching it). Every record of the
// game, Running, BlockingInput and Paused are put back as they were, so it may run between
// two frames of another game. False when the game could not be played to its end (its
// script has no frames, or a stop came while it ran).
bool PaceOfScript(const KeyScript& script, LevelClocks& clocks);

// The same from a record's text; false also when the text is no key script with a seed line.
bool PaceOfRecord(std::string_view text, LevelClocks& clocks);

// Whether any frame of the script holds a game key: a game nobody played is no best.
bool AnyKeyPressed(const KeyScript& script);

}  // namespace zirk
