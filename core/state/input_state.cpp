/*
 * Derives new key presses by comparing each player's sample with the one before.
 */
#include "state/input_state.h"

namespace zirk {

InputState Input;

void UpdateHeldAndPressed(const uint8_t keysNow[2]) {
    for (int index = 0; index < 2; ++index) {
        // Needs the old Held, so it precedes the store: 0x30 over 0x10 gives 0x20.
        Input.Pressed[index] = static_cast<uint8_t>(keysNow[index] & ~Input.Held[index]);
        Input.Held[index] = keysNow[index];
    }
}

}  // namespace zirk
