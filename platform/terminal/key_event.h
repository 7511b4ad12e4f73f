#pragma once
#include <cstdint>

namespace zirk {

// What the terminal reported, reduced to the keys the game and the program look at.
enum class TerminalKey : uint8_t {
    A,
    S,
    D,
    Left,
    Right,
    Up,
    Down,
    Escape,
    F3,
    F4,
    Enter,
    Space,
    Suspend,   // Ctrl+Z
    FocusIn,
    FocusOut,
    Other,     // any other key, which only step mode looks at
    // The keys of the replay viewer.
    Home,
    End,
    Period,
    Comma,
    V,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
};
constexpr TerminalKey LastTerminalKey = TerminalKey::Digit5;

enum class KeyAction : uint8_t { Press, Repeat, Release };

struct KeyEvent {
    TerminalKey Key;
    KeyAction Action;
    // True when the terminal will also report this key's release (the kitty protocol);
    // false for bytes that only say the key went down.
    bool ReportsRelease;
    uint64_t TimeMs;
};

// Receives decoded events in the order the terminal sent them.
class KeyEventSink {
public:
    virtual void OnKeyEvent(const KeyEvent& event) = 0;

protected:
    ~KeyEventSink() = default;
};

}  // namespace zirk
