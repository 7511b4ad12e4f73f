#pragma once

namespace zirk {

struct PlayerState;

// Serves a start request, then runs one frame of the phase machine for a Playing player.
void UpdatePlayer(PlayerState& player);
// One frame of the current phase's handler, then the clock rule.
void DispatchPhase(PlayerState& player);
// Queues the views of the player that its Show* state bits ask for: the piece, the next
// piece, the ghost, then the well. It writes no record but the draw queue.
void DisplayPlayer(const PlayerState& player);

}  // namespace zirk
