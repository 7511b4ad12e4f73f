#pragma once

namespace zirk {

struct PlayerState;
struct ScreenBuffer;

// Both draw a player's stack into a grid that is not the game's (a copy being shown), at the
// cells where the game draws it, and read the records only. They return the cells written.

// Every block the game no longer shows (faded out), dimmed: a medium shade in the block's
// colour on black, so it stays apart from the blocks the player can see.
int DrawHiddenBlocks(const PlayerState& player, ScreenBuffer& shown);
// Every block of the stack in its own colour, as the game draws a visible one: the whole
// stack as it was built, for the report at the end of a game.
int DrawWholeStack(const PlayerState& player, ScreenBuffer& shown);

}  // namespace zirk
