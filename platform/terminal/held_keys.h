#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "state/input_state.h"
#include "platform/terminal/key_event.h"

namespace zirk {

struct GameKeyBit {
    TerminalKey Key;
    uint8_t Bit;
};

// The game keys and their bits in the key byte, one slot each in this order.
inline constexpr GameKeyBit GameKeyBits[] = {
    {TerminalKey::D, KeyBits::D},       {TerminalKey::S, KeyBits::S},         {TerminalKey::A, KeyBits::A},
    {TerminalKey::Left, KeyBits::Left}, {TerminalKey::Right, KeyBits::Right}, {TerminalKey::Down, KeyBits::Down},
    {TerminalKey::Up, KeyBits::Up},
};

// True when no two rows share a key or a bit, and every bit is one bit.
constexpr bool EachGameKeyOnce() {
    uint8_t bits = 0;
    for (size_t i = 0; i < std::size(GameKeyBits); ++i) {
        const uint8_t bit = GameKeyBits[i].Bit;
        if (bit == 0 || (bit & (bit - 1)) != 0 || (bits & bit) != 0) return false;
        bits = static_cast<uint8_t>(bits | bit);
        for (size_t j = 0; j < i; ++j) {
            if (GameKeyBits[j].Key == GameKeyBits[i].Key) return false;
        }
    }
    return true;
}
static_assert(EachGameKeyOnce(), "GameKeyBits: each row needs a key and a single key-byte bit that no other row has");

// Which of the game keys (GameKeyBits) are down in each frame, from the key events of the terminal.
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

    void Apply(const KeyEvent& event);
    void ReleaseAll();
    // The key byte of the frame sampled at nowMs (0x02 D, 0x04 S, 0x08 A, 0x10 Left, ...).
    // Call once per frame: a press is shown by the first frame sampled after it.
    uint8_t Sample(uint64_t nowMs);

private:
    struct KeyHold {
        bool Down = false;          // between a reported press and its release
        bool Seen = false;          // a byte has come since the last release-all
        bool UpFirst = false;       // the next frame shows the key up, before a waiting press
        bool Shown = false;         // the last frame showed the key down
        uint8_t PressesWaiting = 0; // presses no frame has shown yet
        uint64_t LastByteMs = 0;
        uint64_t HeldUntilMs = 0;   // a timed hold ends here
    };
    static constexpr int GameKeyCount = static_cast<int>(std::size(GameKeyBits));
    static constexpr uint8_t MaxPressesWaiting = 8;

    static void NewPress(KeyHold& hold);

    KeyHold keys_[GameKeyCount];
};

}  // namespace zirk
