#pragma once
#include <cstdint>

namespace zirk {

struct PlayerState;
struct ScreenBuffer;

enum class PieceView : uint8_t { PlayView, NextView, GhostView };

// PieceColours for a block kind; kinds outside the table are black.
uint8_t BlockColour(uint8_t kind);

// The dimming of a running timer: 0 when s <= 0, else min(8, 4 + (s mod 256) / 6 + (s mod 10 != 0)).
// Above 5 is bright. Used for the piece in play (LockTimer) and the debris.
int8_t TimerBrightness(int16_t s);
// The Brightness a view of the player's piece is drawn with.
int8_t ViewBrightness(const PlayerState& player, PieceView view);

// Queues the frame, the block request and the background of the player's well.
void DrawWell(const PlayerState& player);
// Queues the blocks of one view of a piece.
void DrawPiece(const PlayerState& player, PieceView view);
// Draws the playfield blocks at once and ages their flash and fade; returns cells written.
// It writes the playfield (through player.Field), never the player's record.
int DrawStack(ScreenBuffer& screen, const PlayerState& player, int16_t x, int16_t y);

}  // namespace zirk
