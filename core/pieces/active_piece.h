#pragma once
#include <cstdint>

#include "state/player_state.h"

namespace zirk {

constexpr int32_t TwentyG = 20 * FixedOne;  // 20 rows per frame, 16.16 rows

// The handler of Active: rotation, shift, drop keys, gravity and lock delay.
void UpdateActivePiece(PlayerState& player);
// Whether the current piece fits in `newRotation` at its row, possibly kicked one column.
// Moves PieceX on a kick; the caller stores the rotation.
bool TryRotate(PlayerState& player, uint8_t newRotation);
void ShiftPiece(PlayerState& player);
// The 16.16 row the piece would reach by falling `gravity` (at least one whole row).
int32_t FallTo(const PlayerState& player, int32_t gravity);
void ApplyGravityAndLock(PlayerState& player, int32_t gravity);
// Writes the current piece into the playfield as freshly locked, fading blocks.
void StampPiece(PlayerState& player);

}  // namespace zirk
