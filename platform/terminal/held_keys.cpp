/*
 * Turns key events into one byte of held keys per frame. Apply records presses, releases and timed
 * holds in a slot per key, and Sample reads the slots and uses up waiting presses. Because Sample
 * changes that state, an extra call within a frame would swallow a press.
 */
#include "platform/terminal/held_keys.h"

namespace zirk {
namespace {

int SlotOf(TerminalKey key) {
    for (size_t i = 0; i < std::size(GameKeyBits); ++i) {
        if (GameKeyBits[i].Key == key) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

void HeldKeys::NewPress(KeyHold& hold) {
    // A key already shown down needs an up frame first, or the game would see one long hold.
    if (hold.Shown && hold.PressesWaiting == 0) hold.UpFirst = true;
    if (hold.PressesWaiting < MaxPressesWaiting) ++hold.PressesWaiting;
}

void HeldKeys::Apply(const KeyEvent& event) {
    if (event.Key == TerminalKey::FocusOut) {
        ReleaseAll();
        return;
    }
    const int slot = SlotOf(event.Key);
    if (slot < 0) return;
    KeyHold& hold = keys_[slot];
    if (event.ReportsRelease) {
        if (event.Action == KeyAction::Press) {
            hold.Down = true;
            NewPress(hold);
        }
        if (event.Action == KeyAction::Release) hold.Down = false;
        return;
    }
    if (event.Action == KeyAction::Release) return;
    // A first byte at 0 holds the key until 50; a second at 40 is a repeat and extends that to
    // 110.
    const bool repeating = hold.Seen && event.TimeMs - hold.LastByteMs <= RepeatGapMs;
    if (repeating) {
        const uint64_t until = event.TimeMs + RepeatHoldMs;
        if (until > hold.HeldUntilMs) hold.HeldUntilMs = until;
    } else {
        NewPress(hold);
        hold.HeldUntilMs = event.TimeMs + TapHoldMs;
    }
    hold.LastByteMs = event.TimeMs;
    hold.Seen = true;
}

void HeldKeys::ReleaseAll() {
    for (KeyHold& hold : keys_) {
        const bool shown = hold.Shown;  // the game saw it down: a press still needs an up frame
        hold = KeyHold{};
        hold.Shown = shown;
    }
}

uint8_t HeldKeys::Sample(uint64_t nowMs) {
    uint8_t bits = 0;
    for (int i = 0; i < GameKeyCount; ++i) {
        KeyHold& hold = keys_[i];
        bool down;
        if (hold.UpFirst) {
            down = false;
            hold.UpFirst = false;
        } else if (hold.PressesWaiting > 0) {
            down = true;
            // Two presses between frames, starting from up, show as down, up, down over three
            // frames.
            if (--hold.PressesWaiting > 0) hold.UpFirst = true;
        } else {
            down = hold.Down || nowMs < hold.HeldUntilMs;
        }
        hold.Shown = down;
        if (down) bits |= GameKeyBits[i].Bit;
    }
    return bits;
}

}  // namespace zirk
