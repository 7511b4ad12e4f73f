#pragma once
#include <cstdint>

#include "state/player_state.h"

namespace zirk {

// A fresh record for a new game; also resets the player's playfield.
PlayerState InitPlayer(uint8_t playerIndex, uint16_t modeFlags, uint32_t stateFlags);

}  // namespace zirk
