#pragma once
#include <cstdint>

namespace zirk {

struct PlayerState;
struct ScreenBuffer;

enum class PieceView : uint8_t { PlayView, NextView, GhostView };

// Colour index by piece type 2..8 (indices 0 and 1 unused).
extern const uint8_t PieceColours[9];

// Queues the frame, the block request and the background of the player's well.
void DrawWell(PlayerState& player);
// Queues the blocks of one view of a piece.
void DrawPiece(PlayerState& player, PieceView view);
// Draws the playfield blocks at once and ages their flash and fade; returns cells written.
int DrawStack(ScreenBuffer& screen, PlayerState& player, int16_t x, int16_t y);

}  // namespace zirk
