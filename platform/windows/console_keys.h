#pragma once
#include <cstddef>
#include <cstdint>

#include "host/key_bindings.h"
#include "host/key_taps.h"

namespace zirk {

// The keys the console samples each frame, by virtual-key code, from the key bindings:
// the game's keys with their bits, and the pause keys, whose press (down now, up in the
// frame before) is a pause event. The console's key events between samples count too, so
// a tap shorter than a frame is down in the next frame, once (a press no frame has shown
// yet is down in the next one, after one frame up if the key was down in the frame
// before). Plain data, so that the table is tested without a console.
class ConsoleKeys {
public:
    struct Entry {
        uint16_t VirtualKey;
        uint8_t Bit;  // 0 for a pause key
    };
    static constexpr size_t Capacity = GameActionCount * KeyBindings::MaxKeysPerAction;

    explicit ConsoleKeys(const KeyBindings& bindings) {
        for (size_t action = 0; action < GameActionCount; ++action) {
            for (size_t i = 0; i < bindings.KeyCounts[action]; ++i) {
                const KeyId key = bindings.Keys[action][i];
                entries_[count_++] = Entry{KeyNames[key].VirtualKey, bindings.BitOf(key)};
            }
        }
    }

    // A key event of the console: a key going down (or repeating) or up.
    void NoteKeyEvent(uint16_t virtualKey, bool down) {
        for (size_t i = 0; i < count_; ++i) {
            if (entries_[i].VirtualKey != virtualKey) continue;
            KeyHold& hold = holds_[i];
            if (down && !hold.EventDown) hold.Taps.Press();  // a press, not a repeat of one
            hold.EventDown = down;
        }
    }

    // isDown(virtualKey): whether the key is down now. Returns the frame's key bits and
    // sets pausePressed when a pause key went down since the last sample.
    template <typename IsDown>
    uint8_t Sample(IsDown isDown, bool& pausePressed) {
        uint8_t bits = 0;
        bool pauseDown = false;
        for (size_t i = 0; i < count_; ++i) {
            KeyHold& hold = holds_[i];
            const bool down = hold.Taps.Sample([&] { return hold.EventDown || isDown(entries_[i].VirtualKey); });
            if (!down) continue;
            bits |= entries_[i].Bit;
            if (entries_[i].Bit == 0) pauseDown = true;
        }
        pausePressed = pauseDown && !pauseWasDown_;
        pauseWasDown_ = pauseDown;
        return bits;
    }

    // True when a sample would show every key as the last one did until the next key
    // event or a change of isDown: no press waiting, every key as last shown.
    template <typename IsDown>
    bool Settled(IsDown isDown) const {
        for (size_t i = 0; i < count_; ++i) {
            const KeyHold& hold = holds_[i];
            if (hold.Taps.Pending()) return false;
            if (hold.Taps.Shown != (hold.EventDown || isDown(entries_[i].VirtualKey))) return false;
        }
        return true;
    }

    // Every key up as the events know them, as when the console loses the keyboard.
    void ReleaseAll() {
        for (size_t i = 0; i < count_; ++i) {
            const bool shown = holds_[i].Taps.Shown;
            holds_[i] = KeyHold{};
            holds_[i].Taps.Shown = shown;
        }
    }

    const Entry* begin() const { return entries_; }
    const Entry* end() const { return entries_ + count_; }

private:
    struct KeyHold {
        bool EventDown = false;  // the console's events last said down
        KeyTaps Taps;            // its presses, each down in a sample of its own
    };

    Entry entries_[Capacity] = {};
    KeyHold holds_[Capacity] = {};
    size_t count_ = 0;
    bool pauseWasDown_ = false;
};

}  // namespace zirk
