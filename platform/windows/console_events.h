#pragma once
#include <cstdint>

#include "platform/windows/win32.h"

namespace zirk {

// Program keys among the console's input events, known by virtual key code: some
// consoles deliver Escape with character 0.
constexpr WORD EscapeKeyCode = 0x1B;
constexpr WORD BlockingOnKeyCode = 0x72;   // F3
constexpr WORD BlockingOffKeyCode = 0x73;  // F4

// Looks at the records in order: Escape (down or up) clears Running, F3 sets
// BlockingInput, F4 clears it; everything else is ignored.
void HandleConsoleEvents(const INPUT_RECORD* records, uint32_t count);

}  // namespace zirk
