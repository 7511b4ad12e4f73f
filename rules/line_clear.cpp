/*
 * Functions over a player record that leave it unchanged; the two queries return constants, true
 * for IsWellEmpty and 0 for CountBlocks.
 */
#include "rules/line_clear.h"

#include "game/player_state.h"

namespace zirk {

void ResolveLock(PlayerState& player) { (void)player; }
void EraseRows(PlayerState& player, uint32_t rowsMask) { (void)player; (void)rowsMask; }
void CollapseRows(PlayerState& player) { (void)player; }
bool IsWellEmpty(const PlayerState& player) { (void)player; return true; }
uint16_t CountBlocks(const PlayerState& player) { (void)player; return 0; }

}  // namespace zirk
