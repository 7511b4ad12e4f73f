#include "platform/windows/console_events.h"

namespace zirk {

void AddControlEvents(const INPUT_RECORD* records, uint32_t count, ControlEvents& events) {
    for (uint32_t i = 0; i < count; ++i) {
        if (records[i].EventType != KEY_EVENT) continue;
        switch (records[i].Event.KeyEvent.wVirtualKeyCode) {
        case EscapeKeyCode: events.Add(ControlEvent::Escape); break;
        case BlockingOnKeyCode: events.Add(ControlEvent::StepFrames); break;
        case BlockingOffKeyCode: events.Add(ControlEvent::RunFrames); break;
        default: break;
        }
    }
}

void AddViewerCommands(const INPUT_RECORD* records, uint32_t count, ViewerCommands& commands) {
    for (uint32_t i = 0; i < count; ++i) {
        if (records[i].EventType != KEY_EVENT || !records[i].Event.KeyEvent.bKeyDown) continue;
        for (const ViewerKeyCode& key : ViewerKeyCodes) {
            if (key.VirtualKey == records[i].Event.KeyEvent.wVirtualKeyCode) commands.Add(key.Command);
        }
    }
}

}  // namespace zirk
