#pragma once

namespace zirk {

// Puts the records of this layer (GameScreen, Draws, Actors, EffectRandomState) back to
// their program-start values. Part of ResetGameRecords; tests of this layer call it with
// ResetStateRecords.
void ResetRenderRecords();

}  // namespace zirk
