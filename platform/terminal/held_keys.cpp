/*
 * Turns terminal key events into the bits of held actions for each frame. Apply records events:
 * where releases are reported a key stays down until its release, elsewhere each byte holds it for
 * a set time. Sample then reads that state through Taps.
 */
#include "platform/terminal/held_keys.h"

namespace zirk {

void HeldKeys::Apply(const KeyEvent& event) {
    if (event.Key == TerminalKey::FocusOut) {
        ReleaseAll();
        return;
    }
    // Only a bound key is held; a key of no action (Escape, F3, any other) is left alone.
    if (event.Code >= KeyCount || bindings_.ActionOfKey[event.Code] == NoAction) return;
    KeyHold& hold = keys_[event.Code];
    if (event.ReportsRelease) {
        if (event.Action == KeyAction::Press) {
            hold.Down = true;
            hold.Taps.Press();
        }
        if (event.Action == KeyAction::Release) hold.Down = false;
        return;
    }
    if (event.Action == KeyAction::Release) return;
    const bool repeating = hold.Seen && event.TimeMs - hold.LastByteMs <= RepeatGapMs;
    if (repeating) {
        const uint64_t until = event.TimeMs + RepeatHoldMs;
        // Keeps the later end, so an early repeat cannot shorten the hold of the first tap.
        if (until > hold.HeldUntilMs) hold.HeldUntilMs = until;
    } else {
        hold.Taps.Press();
        hold.HeldUntilMs = event.TimeMs + TapHoldMs;
    }
    hold.LastByteMs = event.TimeMs;
    hold.Seen = true;
}

void HeldKeys::ReleaseAll() {
    for (KeyHold& hold : keys_) {
        const bool shown = hold.Taps.Shown;  // the game saw it down: a press still needs an up frame
        hold = KeyHold{};
        hold.Taps.Shown = shown;
    }
}

// True when another Sample would change nothing: no press waits, no timed hold runs, and what was
// last shown matches the key.
bool HeldKeys::Settled(uint64_t nowMs) const {
    if (pausePressed_) return false;
    for (const KeyHold& hold : keys_) {
        if (hold.Taps.Pending() || nowMs < hold.HeldUntilMs || hold.Taps.Shown != hold.Down) return false;
    }
    return true;
}

uint8_t HeldKeys::Sample(uint64_t nowMs) {
    uint8_t bits = 0;
    bool pauseDown = false, pauseWasDown = false;
    for (size_t key = 0; key < KeyCount; ++key) {
        KeyHold& hold = keys_[key];
        const bool wasShown = hold.Taps.Shown;
        const bool down = hold.Taps.Sample([&] { return hold.Down || nowMs < hold.HeldUntilMs; });
        if (bindings_.IsPause(static_cast<KeyId>(key))) {
            pauseWasDown = pauseWasDown || wasShown;
            pauseDown = pauseDown || down;
        }
        // Keys bound to the same action share a bit, so either one holds it.
        if (down) bits |= bindings_.BitOfKey[key];
    }
    // The pause keys are judged together: pressing a second while the first is held is no new
    // press.
    if (pauseDown && !pauseWasDown) pausePressed_ = true;
    return bits;
}

}  // namespace zirk
