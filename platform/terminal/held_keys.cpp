#include "platform/terminal/held_keys.h"

namespace zirk {
namespace {

struct GameKeyBit {
    TerminalKey Key;
    uint8_t Bit;
};

constexpr GameKeyBit GameKeyBits[] = {
    {TerminalKey::D, 0x02},    {TerminalKey::S, 0x04},     {TerminalKey::A, 0x08},
    {TerminalKey::Left, 0x10}, {TerminalKey::Right, 0x20}, {TerminalKey::Down, 0x40},
    {TerminalKey::Up, 0x80},
};

int SlotOf(TerminalKey key) {
    for (int i = 0; i < static_cast<int>(sizeof GameKeyBits / sizeof GameKeyBits[0]); ++i) {
        if (GameKeyBits[i].Key == key) return i;
    }
    return -1;
}

}  // namespace

void HeldKeys::Apply(const KeyEvent& event) {
    if (event.Key == TerminalKey::FocusOut) {
        ReleaseAll();
        return;
    }
    const int slot = SlotOf(event.Key);
    if (slot < 0) return;
    KeyHold& hold = keys_[slot];
    if (event.ReportsRelease) {
        if (event.Action == KeyAction::Press) hold.Down = true;
        if (event.Action == KeyAction::Release) hold.Down = false;
        return;
    }
    if (event.Action == KeyAction::Release) return;
    const bool repeating = hold.Seen && event.TimeMs - hold.LastByteMs <= AutoRepeatDelayMs;
    const uint64_t until = event.TimeMs + (repeating ? RepeatHoldMs : TapHoldMs);
    if (until > hold.HeldUntilMs) hold.HeldUntilMs = until;
    hold.LastByteMs = event.TimeMs;
    hold.Seen = true;
}

void HeldKeys::ReleaseAll() {
    for (KeyHold& hold : keys_) hold = KeyHold{};
}

uint8_t HeldKeys::Bits(uint64_t nowMs) const {
    uint8_t bits = 0;
    for (int i = 0; i < GameKeyCount; ++i) {
        if (keys_[i].Down || nowMs < keys_[i].HeldUntilMs) bits |= GameKeyBits[i].Bit;
    }
    return bits;
}

}  // namespace zirk
