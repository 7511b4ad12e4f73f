#pragma once
#include <cstdint>

#include "host/key_names.h"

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
};

enum class KeyAction : uint8_t { Press, Repeat, Release };

struct KeyEvent {
    TerminalKey Key;
    KeyAction Action;
    // True when the terminal will also report this key's release (the kitty protocol);
    // false for bytes that only say the key went down.
    bool ReportsRelease;
    uint64_t TimeMs;
    // The key as zirk.conf names it, or NoKey: what the game's keys are looked up by.
    KeyId Code = NoKey;
};

// Receives decoded events in the order the terminal sent them.
class KeyEventSink {
public:
    virtual void OnKeyEvent(const KeyEvent& event) = 0;

protected:
    ~KeyEventSink() = default;
};

}  // namespace zirk
