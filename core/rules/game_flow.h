#pragma once

namespace zirk {

struct PlayerState;

// The handler of Ready: the "R E A D Y" / "G O" intro, 100 frames.
void RunReady(PlayerState& player);
// The handler of EntryDelay.
void RunEntryDelay(PlayerState& player);
// The handler of PreSpawn: one frame, then Spawn.
void RunPreSpawn(PlayerState& player);
// Left or Right held: ShiftTimer + 1, stopping at 255; neither: 0.
void ChargeShiftTimer(PlayerState& player);
// LevelCap under Master: the game is Completed.
void CheckFinish(PlayerState& player);

}  // namespace zirk
