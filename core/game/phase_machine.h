#pragma once

namespace zirk {

struct PlayerState;

// Serves a start request, then runs one frame of the phase machine for a Playing player.
void UpdatePlayer(PlayerState& player);
// One frame of the current phase's handler, then the clock rule.
void DispatchPhase(PlayerState& player);
// Queues the views of the player that its Show* state bits ask for.
void DisplayPlayer(PlayerState& player);

}  // namespace zirk
