#pragma once

namespace zirk {

// Puts the records of this layer (Players, Playfields, Input, TickSeed, FrameCounter) back
// to their program-start values. Part of ResetGameRecords; tests of this layer call it alone.
void ResetStateRecords();

}  // namespace zirk
