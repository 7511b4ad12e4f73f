/*
 * Resets by assigning freshly value-initialised records, so a field added to one of these structs
 * needs no line here.
 */
#include "state/state_records.h"

#include "state/input_state.h"
#include "state/player_state.h"
#include "state/playfield.h"
#include "state/run_counters.h"

namespace zirk {

void ResetStateRecords() {
    Players[0] = PlayerState{};
    Players[1] = PlayerState{};
    Playfields[0] = Playfield{};
    Playfields[1] = Playfield{};
    Input = InputState{};
    TickSeed = 0;
    FrameCounter = 0;
}

}  // namespace zirk
