/*
 * Defines three entry points that each take one player's state by reference.
 */
#include "game/phase_machine.h"

#include "game/player_state.h"

namespace zirk {

void UpdatePlayer(PlayerState& player) { (void)player; }
void DispatchPhase(PlayerState& player) { (void)player; }
void DisplayPlayer(PlayerState& player) { (void)player; }

}  // namespace zirk
