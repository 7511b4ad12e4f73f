/*
 * Five functions that take a player record and return without reading a field of it or changing
 * it.
 */
#include "rules/game_flow.h"

#include "game/player_state.h"

namespace zirk {

void RunReady(PlayerState& player) { (void)player; }
void RunEntryDelay(PlayerState& player) { (void)player; }
void RunPreSpawn(PlayerState& player) { (void)player; }
void ChargeShiftTimer(PlayerState& player) { (void)player; }
void CheckFinish(PlayerState& player) { (void)player; }

}  // namespace zirk
