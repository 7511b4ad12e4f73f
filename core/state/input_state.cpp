/*
 * Finds newly pressed keys by comparing each sample with the last one.
 */
#include "state/input_state.h"

#include "state/game_records.h"

namespace zirk {

void UpdateHeldAndPressed(const uint8_t keysNow[2]) {
    for (int index = 0; index < 2; ++index) {
        // Must come before Held is overwritten: 0x30 after 0x10 gives 0x20.
        Input.Pressed[index] = static_cast<uint8_t>(keysNow[index] & ~Input.Held[index]);
        Input.Held[index] = keysNow[index];
    }
}

}  // namespace zirk
