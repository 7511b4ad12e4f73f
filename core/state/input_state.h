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
struct InputState {
    uint8_t Held[2];
    uint8_t Pressed[2];
    uint8_t DownReleased[2];    // 1 once Down has been up since the last lock
    uint8_t SoftDropFrames[2];  // frames Down was held alone in Active
    uint8_t HardDropRows[2];    // largest drop measured while Up was held alone
};

extern InputState Input;

// Pressed = now AND NOT Held, then Held = now; player 0 first, then player 1.
void UpdateHeldAndPressed(const uint8_t keysNow[2]);

}  // namespace zirk
