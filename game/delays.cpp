/*
 * Defines the storage of three read-only tables of 501 one-byte entries each, so valid indices run
 * from 0 to 500.
 */
#include "game/delays.h"

#include "game/player_state.h"

namespace zirk {

const uint8_t LockDelayTable[501] = {};
const uint8_t LineClearTable[501] = {};
const uint8_t EntryDelayTable[501] = {};

void EnterActive(PlayerState& player) { (void)player; }
void EnterLineClear(PlayerState& player) { (void)player; }
void EnterEntryDelay(PlayerState& player, bool afterClearedRows) { (void)player; (void)afterClearedRows; }

}  // namespace zirk
