#pragma once
#include <cstddef>
#include <cstdint>

#include "host/key_bindings.h"

namespace zirk {

// The keys the console samples each frame, by virtual-key code, from the key bindings:
// the game's keys with their bits, and the pause keys, whose press (down now, up in the
// frame before) is a pause event. Plain data, so that the table is tested without a console.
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

    // isDown(virtualKey): whether the key is down now. Returns the frame's key bits and
    // sets pausePressed when a pause key went down since the last sample.
    template <typename IsDown>
    uint8_t Sample(IsDown isDown, bool& pausePressed) {
        uint8_t bits = 0;
        bool pauseDown = false;
        for (size_t i = 0; i < count_; ++i) {
            if (!isDown(entries_[i].VirtualKey)) continue;
            bits |= entries_[i].Bit;
            if (entries_[i].Bit == 0) pauseDown = true;
        }
        pausePressed = pauseDown && !pauseWasDown_;
        pauseWasDown_ = pauseDown;
        return bits;
    }

    const Entry* begin() const { return entries_; }
    const Entry* end() const { return entries_ + count_; }

private:
    Entry entries_[Capacity] = {};
    size_t count_ = 0;
    bool pauseWasDown_ = false;
};

}  // namespace zirk
