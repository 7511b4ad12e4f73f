#pragma once
#include <cstdint>
#include <vector>

#include "state/player_state.h"
#include "render/screen_buffer.h"

namespace zirk::bench {

// Every grid the main loop hands to the console in one autoplayed game (clears, debris and
// fading blocks included), in order, the all-zero first grid too.
std::vector<ScreenBuffer> RecordGame(uint32_t tickSeed, uint32_t frameLimit);

// Player 0's record at each of those grids, as the terminal's side panel reads it.
std::vector<PlayerState> RecordPlayers(uint32_t tickSeed, uint32_t frameLimit);

}  // namespace zirk::bench
