#include "platform/windows/console_events.h"

#include "host/running.h"

namespace zirk {

void HandleConsoleEvents(const INPUT_RECORD* records, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        if (records[i].EventType != KEY_EVENT) continue;
        switch (records[i].Event.KeyEvent.wVirtualKeyCode) {
        case EscapeKeyCode: Running.store(0); break;
        case BlockingOnKeyCode: BlockingInput = true; break;
        case BlockingOffKeyCode: BlockingInput = false; break;
        default: break;
        }
    }
}

}  // namespace zirk
