#pragma once
#include <cstdint>

#include "state/player_state.h"

namespace zirk {

// A game may start at the first level of a later section (100, 200, ..., 900) to practise it.
constexpr bool IsSectionStart(uint16_t level) {
    return level % SectionLevels == 0 && level / SectionLevels < SectionCount;
}

// A fresh record for a new game; also resets the player's playfield. startLevel, one for
// which IsSectionStart holds, puts the record at that level with its section and delays;
// the clock starts at 0 all the same and the sections before it keep no time.
PlayerState InitPlayer(uint8_t playerIndex, uint16_t modeFlags, uint32_t stateFlags, uint16_t startLevel = 0);

}  // namespace zirk
