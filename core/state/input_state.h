#pragma once
#include <cstdint>

namespace zirk {

// Key bits of one player's sampled byte; only player index 0 ever has keys.
namespace KeyBits {
constexpr uint8_t D = 0x02;      // turn counter-clockwise
constexpr uint8_t S = 0x04;      // turn clockwise
constexpr uint8_t A = 0x08;      // turn counter-clockwise
constexpr uint8_t Left = 0x10;
constexpr uint8_t Right = 0x20;
constexpr uint8_t Down = 0x40;   // soft drop and lock
constexpr uint8_t Up = 0x80;     // measures a hard drop
constexpr uint8_t Rotation = A | S | D;
constexpr uint8_t Arrows = 0xF0;
}  // namespace KeyBits

// Per player index: the key bookkeeping and the current piece's drop counters.
// One record, Input (game_records.h), shared by both players; each player touches only its own index.
// All zero at program start and after ResetGameGlobals; InitPlayer does not reset it.
// "Alone" below means the only arrow key held; the turn keys may be held as well.
struct InputState {
    uint8_t Held[2];     // KeyBits down this frame; UpdateHeldAndPressed, from RunFrame
    uint8_t Pressed[2];  // KeyBits down this frame, not the frame before; UpdateHeldAndPressed
    // 0 or 1: 1 once Down has been up since the last lock. DispatchPhase sets 1 on any phase
    // frame without Down; ApplyGravityAndLock sets 0 when the piece locks. Read only from
    // level 900, where a held Down must be let go before it locks the next piece.
    uint8_t DownReleased[2];
    // Active frames with Down held alone, for the score: 0 by EnterActive, +1 by
    // UpdateActivePiece, read by ScoreClear. Not capped; holding Down locks the piece, so it
    // stays small.
    uint8_t SoftDropFrames[2];
    // Largest fall, in rows 0..19, measured while Up was held alone: 0 by EnterActive, raised
    // by UpdateActivePiece, read by ScoreClear. It is measured after the frame's turn and shift
    // and before gravity, so under 20G only rows opened by a shift or a kick count.
    uint8_t HardDropRows[2];
};

// Pressed = now AND NOT Held, then Held = now; player 0 first, then player 1.
void UpdateHeldAndPressed(const uint8_t keysNow[2]);

}  // namespace zirk
