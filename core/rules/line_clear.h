#pragma once
#include <cstdint>

namespace zirk {

struct PlayerState;

// After StampPiece in Lock: full rows, score, erase, all clear, next phase, medals.
void ResolveLock(PlayerState& player);
// Empties the rows of the mask (interior Flags and Kind only), starting their debris first.
void EraseRows(PlayerState& player, uint32_t rowsMask);
// The handler of LineClear: waits out the delay, then closes the gaps.
void CollapseRows(PlayerState& player);
// No occupied interior cell in rows 1..20.
bool IsWellEmpty(const PlayerState& player);
// Interior cells of rows 1..20 whose block kind is not Empty.
uint16_t CountBlocks(const PlayerState& player);

}  // namespace zirk
