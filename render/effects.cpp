/*
 * Holds the five effect colours as a constant table; the start and update calls leave the player
 * or actor they get unchanged.
 */
#include "render/effects.h"

#include "game/player_state.h"
#include "render/actors.h"

namespace zirk {

const uint8_t EffectColours[5] = {12, 14, 10, 11, 9};

void StartAllClearEffect(PlayerState& player) { (void)player; }
void StartRowDebris(PlayerState& player, int row, int k) { (void)player; (void)row; (void)k; }
void UpdateFirework(Actor& actor) { (void)actor; }
void UpdateDebris(Actor& actor) { (void)actor; }

}  // namespace zirk
