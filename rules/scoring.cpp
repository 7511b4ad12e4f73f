/*
 * Holds the ascending section ends that the splits read; its two functions leave the player
 * unchanged.
 */
#include "rules/scoring.h"

#include "game/player_state.h"

namespace zirk {

const uint16_t SectionEnd[10] = {100, 200, 300, 400, 500, 600, 700, 800, 900, 999};

uint32_t ScoreClear(PlayerState& player, int n) { (void)player; (void)n; return 0; }
void AdvanceLevel(PlayerState& player) { (void)player; }

}  // namespace zirk
