#pragma once
#include <cstdint>

namespace zirk {

struct PlayerState;

// Advances RandomSeed one step; returns a draw 0..6 (piece type minus 2).
uint8_t NextRandom(PlayerState& player);
// The first NextPiece of a game (never Z, S or O) and the starting History.
void DealFirstPiece(PlayerState& player);
// A new NextPiece, avoiding the History in up to five tries.
void DrawNextPiece(PlayerState& player);

}  // namespace zirk
