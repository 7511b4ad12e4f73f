/*
 * Defines the single Input record that the rest shares.
 */
#include "game/input_state.h"

namespace zirk {

InputState Input;

void UpdateHeldAndPressed(const uint8_t keysNow[2]) { (void)keysNow; }

}  // namespace zirk
