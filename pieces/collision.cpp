/*
 * Answers the collision question with false for every row, column and rotation passed in.
 */
#include "pieces/collision.h"

#include "game/player_state.h"

namespace zirk {

bool PieceCollides(const PlayerState& player, int16_t row, int16_t column, uint8_t rotation) {
    (void)player; (void)row; (void)column; (void)rotation;
    return false;
}

}  // namespace zirk
