#pragma once
#include <cstdint>

#include "host/control_events.h"
#include "platform/windows/win32.h"
#include "viewer/viewer_keys.h"

namespace zirk {

// Program keys among the console's input events, known by virtual key code: some
// consoles deliver Escape with character 0.
constexpr WORD EscapeKeyCode = 0x1B;
constexpr WORD BlockingOnKeyCode = 0x72;   // F3
constexpr WORD BlockingOffKeyCode = 0x73;  // F4

// Looks at the records in order and adds their control events: Escape (down or up), F3
// and F4; everything else is ignored.
void AddControlEvents(const INPUT_RECORD* records, uint32_t count, ControlEvents& events);

// Looks at the records in order and adds the viewer's command of every key pressed, by
// its zirk.conf name (ViewerKeyTable), the number pad's digits as the top row's.
void AddViewerCommands(const INPUT_RECORD* records, uint32_t count, ViewerCommands& commands);

}  // namespace zirk
