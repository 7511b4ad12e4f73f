#pragma once
#include <cstdint>
#include <string_view>

#include "platform/terminal/output_buffer.h"

namespace zirk {

// The control sequences the game sends, by what they do.
namespace Escapes {
constexpr std::string_view ControlSequence = "\x1b[";  // CSI: the start of cursor moves and colours
constexpr std::string_view DetectionQueries = "\x1b[?u\x1b[?2026$p\x1b[c";  // kitty keys, synchronized output, attributes
constexpr std::string_view PushTitle = "\x1b[22;2t";
constexpr std::string_view PopTitle = "\x1b[23;2t";
constexpr std::string_view SetWindowTitle = "\x1b]2;";  // the window title alone, which is what the push saved
constexpr char EndTitle = '\a';
constexpr std::string_view EnterAlternateScreen = "\x1b[?1049h";
constexpr std::string_view LeaveAlternateScreen = "\x1b[?1049l";
constexpr std::string_view HideCursor = "\x1b[?25l";
constexpr std::string_view ShowCursor = "\x1b[?25h";
constexpr std::string_view FocusEventsOn = "\x1b[?1004h";
constexpr std::string_view FocusEventsOff = "\x1b[?1004l";
// Disambiguate (1), report event types (2), all keys as escape codes (8).
constexpr std::string_view PushKittyFlags = "\x1b[>11u";
constexpr std::string_view PopKittyFlags = "\x1b[<u";
constexpr std::string_view ResetColours = "\x1b[0m";
constexpr std::string_view ClearScreen = "\x1b[0m\x1b[2J";
constexpr std::string_view BeginSynchronized = "\x1b[?2026h";
constexpr std::string_view EndSynchronized = "\x1b[?2026l";
constexpr std::string_view ResizeWindow = "\x1b[8;";  // then rows ; columns t
}  // namespace Escapes

// Asks the terminal to make its window rows by columns; many terminals ignore it.
inline void AppendResizeRequest(uint16_t rows, uint16_t columns, OutputBuffer& out) {
    out.Append(Escapes::ResizeWindow);
    out.AppendDecimal(rows);
    out.AppendByte(';');
    out.AppendDecimal(columns);
    out.AppendByte('t');
}

}  // namespace zirk
