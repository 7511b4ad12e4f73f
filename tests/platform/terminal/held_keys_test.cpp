#include "platform/terminal/held_keys.h"

#include <gtest/gtest.h>

#include "capture_file.h"
#include "key_events_text.h"

namespace zirk {
namespace {

constexpr uint8_t LeftBit = 0x10;
constexpr uint8_t RightBit = 0x20;
constexpr uint8_t ABit = 0x08;

KeyEvent Reported(TerminalKey key, KeyAction action, uint64_t timeMs) { return {key, action, true, timeMs}; }
KeyEvent Byte(TerminalKey key, uint64_t timeMs) { return {key, KeyAction::Press, false, timeMs}; }

TEST(HeldKeys, ReportedKeysAreHeldFromPressToRelease) {
    HeldKeys held;
    held.Apply(Reported(TerminalKey::Left, KeyAction::Press, 0));
    held.Apply(Reported(TerminalKey::A, KeyAction::Press, 10));
    EXPECT_EQ(held.Bits(100000), LeftBit | ABit);
    held.Apply(Reported(TerminalKey::A, KeyAction::Repeat, 20));
    held.Apply(Reported(TerminalKey::A, KeyAction::Release, 30));
    EXPECT_EQ(held.Bits(31), LeftBit);
    held.Apply(Reported(TerminalKey::Right, KeyAction::Repeat, 40));  // a repeat is no press
    EXPECT_EQ(held.Bits(41), LeftBit);
    held.Apply({TerminalKey::FocusOut, KeyAction::Press, false, 50});
    EXPECT_EQ(held.Bits(51), 0);
}

TEST(HeldKeys, EachGameKeyHasItsBit) {
    const struct {
        TerminalKey Key;
        uint8_t Bit;
    } cases[] = {{TerminalKey::D, 0x02},    {TerminalKey::S, 0x04},     {TerminalKey::A, 0x08},
                 {TerminalKey::Left, 0x10}, {TerminalKey::Right, 0x20}, {TerminalKey::Down, 0x40},
                 {TerminalKey::Up, 0x80},   {TerminalKey::Escape, 0},   {TerminalKey::F3, 0},
                 {TerminalKey::Enter, 0}};
    for (const auto& c : cases) {
        HeldKeys held;
        held.Apply(Reported(c.Key, KeyAction::Press, 0));
        EXPECT_EQ(held.Bits(1), c.Bit) << static_cast<int>(c.Key);
    }
}

TEST(HeldKeys, ByteWithoutReleaseIsATapThenRepeatsHoldIt) {
    HeldKeys held;
    held.Apply(Byte(TerminalKey::Left, 1000));
    EXPECT_EQ(held.Bits(1000), LeftBit);
    EXPECT_EQ(held.Bits(1000 + HeldKeys::TapHoldMs - 1), LeftBit);
    EXPECT_EQ(held.Bits(1000 + HeldKeys::TapHoldMs), 0);

    // The keyboard's auto-repeat starts 660 ms later, then every 40 ms.
    for (uint64_t t = 1660; t <= 1900; t += 40) {
        held.Apply(Byte(TerminalKey::Left, t));
        EXPECT_EQ(held.Bits(t + 39), LeftBit);
    }
    EXPECT_EQ(held.Bits(1900 + HeldKeys::RepeatHoldMs - 1), LeftBit);
    EXPECT_EQ(held.Bits(1900 + HeldKeys::RepeatHoldMs), 0);

    // Long after: a fresh tap again.
    const uint64_t later = 1900 + HeldKeys::AutoRepeatDelayMs + 1;
    held.Apply(Byte(TerminalKey::Left, later));
    EXPECT_EQ(held.Bits(later + HeldKeys::TapHoldMs), 0);

    // A release can never come for a byte; focus-out ends the hold all the same.
    held.Apply(Byte(TerminalKey::Right, 5000));
    held.Apply({TerminalKey::Right, KeyAction::Release, false, 5001});
    EXPECT_EQ(held.Bits(5002), RightBit);
    held.Apply({TerminalKey::FocusOut, KeyAction::Press, false, 5003});
    EXPECT_EQ(held.Bits(5004), 0);
}

// The xterm session: "a" held from 3.034 s, repeating from 3.695 s to 4.219 s.
TEST(HeldKeys, XtermCaptureHoldsTheRepeatedKey) {
    KeyDecoder decoder;
    HeldKeys held;
    struct Forward : KeyEventSink {
        HeldKeys& Keys;
        explicit Forward(HeldKeys& keys) : Keys(keys) {}
        void OnKeyEvent(const KeyEvent& event) override { Keys.Apply(event); }
    } forward(held);
    uint8_t bitsAt3300 = 0xFF;
    for (const CapturedRead& read : LoadCapture("xterm.log").Reads) {
        if (read.TimeMs > 3300 && bitsAt3300 == 0xFF) bitsAt3300 = held.Bits(3300);
        if (read.TimeMs > 4500) break;
        FeedRead(decoder, read.Bytes, read.TimeMs, Split::Whole, forward);
    }
    EXPECT_EQ(bitsAt3300, 0);  // between the first press and the first repeat it looks up
    EXPECT_EQ(held.Bits(3700), ABit);
    EXPECT_EQ(held.Bits(4219 + HeldKeys::RepeatHoldMs - 1), ABit);
    EXPECT_EQ(held.Bits(4219 + HeldKeys::RepeatHoldMs), 0);
}

}  // namespace
}  // namespace zirk
