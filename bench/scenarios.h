#pragma once
#include "state/game_records.h"

namespace zirk::bench {

constexpr uint32_t ScenarioSeed = 20261218;

// A piece falling into an empty well, nothing else on screen but the wells and the preview.
GameRecords QuietWell();
// Fourteen rows of freshly locked, still visible blocks (one gap in each) under the piece.
GameRecords BusyWell();
// The busy well one frame after four full rows were thrown: 40 debris blocks in flight.
GameRecords DebrisInFlight();

// Slots of the actor table in use.
int ActorsInUse();

}  // namespace zirk::bench
