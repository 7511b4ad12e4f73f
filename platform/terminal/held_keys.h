#pragma once
#include <cstdint>

#include "platform/terminal/key_event.h"

namespace zirk {

// Which of the seven game keys are down, from the key events of the terminal.
// With release events a key is down from its press to its release. Without them a key
// byte means a press held for a short while, and bytes repeating within the keyboard's
// auto-repeat delay mean the key is held until shortly after the last one.
class HeldKeys {
public:
    static constexpr uint64_t TapHoldMs = 50;
    static constexpr uint64_t RepeatHoldMs = 120;
    // Longer than the slowest common auto-repeat delay (X 660 ms, Windows up to 1 s).
    static constexpr uint64_t AutoRepeatDelayMs = 1000;

    void Apply(const KeyEvent& event);
    void ReleaseAll();
    // The key byte of the keys down at nowMs (0x02 D, 0x04 S, 0x08 A, 0x10 Left, ...).
    uint8_t Bits(uint64_t nowMs) const;

private:
    struct KeyHold {
        bool Down = false;          // between a reported press and its release
        bool Seen = false;          // a timed byte has come since the last release-all
        uint64_t LastByteMs = 0;
        uint64_t HeldUntilMs = 0;   // a timed hold ends here
    };
    static constexpr int GameKeyCount = 7;
    KeyHold keys_[GameKeyCount];
};

}  // namespace zirk
