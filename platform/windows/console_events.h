#pragma once
#include <cstdint>

#include "host/control_events.h"
#include "platform/windows/win32.h"
#include "viewer/replay_viewer.h"

namespace zirk {

// Program keys among the console's input events, known by virtual key code: some
// consoles deliver Escape with character 0.
constexpr WORD EscapeKeyCode = 0x1B;
constexpr WORD BlockingOnKeyCode = 0x72;   // F3
constexpr WORD BlockingOffKeyCode = 0x73;  // F4

// Looks at the records in order and adds their control events: Escape (down or up), F3
// and F4; everything else is ignored.
void AddControlEvents(const INPUT_RECORD* records, uint32_t count, ControlEvents& events);

// The keys of a replay being watched, by virtual key code, pressed (or repeated while held).
struct ViewerKeyCode {
    WORD VirtualKey;
    ViewerCommand Command;
};
inline constexpr ViewerKeyCode ViewerKeyCodes[] = {
    {0x20, ViewerCommand::PauseOrResume},   // Space
    {0x27, ViewerCommand::Forward},         // Right
    {0x25, ViewerCommand::Back},            // Left
    {0x26, ViewerCommand::ForwardMinute},   // Up
    {0x28, ViewerCommand::BackMinute},      // Down
    {0xBE, ViewerCommand::StepForward},     // '.'
    {0xBC, ViewerCommand::StepBack},        // ','
    {0x31, ViewerCommand::QuarterSpeed},    // '1' .. '5'
    {0x32, ViewerCommand::HalfSpeed},
    {0x33, ViewerCommand::NormalSpeed},
    {0x34, ViewerCommand::DoubleSpeed},
    {0x35, ViewerCommand::QuadrupleSpeed},
    {0x61, ViewerCommand::QuarterSpeed},    // the same on the number pad
    {0x62, ViewerCommand::HalfSpeed},
    {0x63, ViewerCommand::NormalSpeed},
    {0x64, ViewerCommand::DoubleSpeed},
    {0x65, ViewerCommand::QuadrupleSpeed},
    {0x24, ViewerCommand::ToStart},         // Home
    {0x23, ViewerCommand::ToEnd},           // End
    {0x56, ViewerCommand::Reveal},          // V
};

// Looks at the records in order and adds the viewer's command of every key pressed.
void AddViewerCommands(const INPUT_RECORD* records, uint32_t count, ViewerCommands& commands);

}  // namespace zirk
