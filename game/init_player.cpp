/*
 * Builds a player's state from an index and two flag words, over a value-initialised PlayerState.
 */
#include "game/init_player.h"

namespace zirk {

PlayerState Players[2];

PlayerState InitPlayer(uint8_t playerIndex, uint16_t modeFlags, uint32_t stateFlags) {
    PlayerState player{};
    player.PlayerIndex = playerIndex;
    player.ModeFlags = modeFlags;
    player.StateFlags = stateFlags;
    return player;
}

}  // namespace zirk
