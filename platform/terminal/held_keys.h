#pragma once
#include <cstdint>

#include "host/key_bindings.h"
#include "host/key_taps.h"
#include "platform/terminal/key_event.h"

namespace zirk {

// Which keys are down in each frame, from the key events of the terminal, and so the game's
// key bits through the key bindings (each key by its zirk.conf name, KeyEvent::Code).
// With release events a key is down from its press to its release. Without them a key byte
// that follows the key's previous byte within the auto-repeat gap keeps the key held; any
// other byte is a new press. Either way no press is lost: a press not yet seen by a frame is
// down in the next one, after one frame up if the key was down in the frame before.
class HeldKeys {
public:
    // Auto-repeat streams measured 39-41 ms apart (xterm, tmux: 25 Hz); taps come 60 ms apart
    // or more, so a byte up to this long after the last one is a repeat.
    static constexpr uint64_t RepeatGapMs = 50;
    // A repeated key stays held this long after its last byte: longer than the gap, so that a
    // steady stream never shows the key up.
    static constexpr uint64_t RepeatHoldMs = 70;
    // A new press without release events is held this long (three frames).
    static constexpr uint64_t TapHoldMs = 50;

    HeldKeys() : HeldKeys(DefaultKeyBindings()) {}
    explicit HeldKeys(const KeyBindings& bindings) : bindings_(bindings) {}

    void Apply(const KeyEvent& event);
    void ReleaseAll();
    // The key byte of the frame sampled at nowMs (0x02 D, 0x04 S, 0x08 A, 0x10 Left, ...).
    // Call once per frame: a press is shown by the first frame sampled after it.
    uint8_t Sample(uint64_t nowMs);
    // True when a sample at nowMs or later would show every key as the last one did, until
    // more events come: no press waiting, no timed hold running, every key as last shown.
    bool Settled(uint64_t nowMs) const;
    // True once after a sample that showed a pause key down that the one before showed up.
    bool TakePausePress() {
        const bool pressed = pausePressed_;
        pausePressed_ = false;
        return pressed;
    }

private:
    struct KeyHold {
        bool Down = false;          // between a reported press and its release
        bool Seen = false;          // a byte has come since the last release-all
        KeyTaps Taps;               // its presses, each down in a frame of its own
        uint64_t LastByteMs = 0;
        uint64_t HeldUntilMs = 0;   // a timed hold ends here
    };
    KeyBindings bindings_;
    KeyHold keys_[KeyCount];  // by KeyId
    bool pausePressed_ = false;
};

}  // namespace zirk
