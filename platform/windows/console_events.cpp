/*
 * Turns console input records into control events and viewer commands by virtual key code. Both
 * functions walk the records in order and only add, so the caller clears the lists between
 * samples.
 */
#include "platform/windows/console_events.h"

namespace zirk {
namespace {

constexpr WORD NumberPadZeroKeyCode = 0x60;  // VK_NUMPAD0; VK_NUMPAD9 is 0x69

}  // namespace

void AddControlEvents(const INPUT_RECORD* records, uint32_t count, ControlEvents& events) {
    for (uint32_t i = 0; i < count; ++i) {
        if (records[i].EventType != KEY_EVENT) continue;
        // bKeyDown is not looked at, so a press and its release each add the event.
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
        // Event is a union: KeyEvent may be read only once EventType is known to be KEY_EVENT.
        if (records[i].EventType != KEY_EVENT || !records[i].Event.KeyEvent.bKeyDown) continue;
        WORD virtualKey = records[i].Event.KeyEvent.wVirtualKeyCode;
        // The number pad's digits set the speed as the top row's do.
        if (virtualKey >= NumberPadZeroKeyCode && virtualKey <= NumberPadZeroKeyCode + 9) {
            // Number pad 7 is 0x67: 0x67 - 0x60 + '0' gives 0x37, the top row's 7.
            virtualKey = static_cast<WORD>(virtualKey - NumberPadZeroKeyCode + '0');
        }
        ViewerCommand command;
        if (ViewerCommandOfKey(KeyOfVirtualKey(virtualKey), command)) commands.Add(command);
    }
}

}  // namespace zirk
