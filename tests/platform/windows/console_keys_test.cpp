#include "platform/windows/console_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "state/input_state.h"

namespace zirk {
namespace {

// The virtual-key codes the console samples for zirk.conf's keys, with their bits.
TEST(ConsoleKeys, SampleTheVirtualKeysOfTheBindingsAndTellAPauseKeysPress) {
    struct Case {
        const char* File;
        uint16_t VirtualKey;
        // 0 marks a pause key: it has an entry but adds no game bit.
        uint8_t Bit;  // 0xFF: not sampled at all
    };
    // A binding line replaces the default key: after "left = h", 0x48 gives Left and 0x25 has no
    // entry.
    const Case cases[] = {
        {"", 0x25, KeyBits::Left},        {"", 0x41, KeyBits::A},          {"", 0x44, KeyBits::D},
        {"", 0x53, KeyBits::S},           {"", 0x26, KeyBits::Up},         {"", 0x28, KeyBits::Down},
        {"", 0x27, KeyBits::Right},       {"", 0x50, 0},                   {"", 0x48, 0xFF},
        {"left = h\n", 0x48, KeyBits::Left}, {"left = h\n", 0x25, 0xFF},
        {"turn-right = Space\npause = F12 Enter\n", 0x20, KeyBits::S},
        {"turn-right = Space\npause = F12 Enter\n", 0x7B, 0}, {"turn-right = Space\npause = F12 Enter\n", 0x0D, 0},
        {"turn-right = Space\npause = F12 Enter\n", 0x53, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        SCOPED_TRACE(c.VirtualKey);
        const KeyBindingsParse parsed = ParseKeyBindings(c.File);
        ASSERT_TRUE(parsed.Ok);
        const ConsoleKeys keys(parsed.Bindings);
        int found = 0;
        for (const ConsoleKeys::Entry& entry : keys) {
            if (entry.VirtualKey != c.VirtualKey) continue;
            ++found;
            EXPECT_EQ(entry.Bit, c.Bit);
        }
        // A count also catches a code entered twice.
        EXPECT_EQ(found, c.Bit == 0xFF ? 0 : 1);
    }

    ConsoleKeys keys(DefaultKeyBindings());
    std::set<uint16_t> down = {0x50, 0x25};
    const auto isDown = [&](uint16_t virtualKey) { return down.count(virtualKey) != 0; };
    bool pause = false;
    EXPECT_EQ(keys.Sample(isDown, pause), KeyBits::Left);
    EXPECT_TRUE(pause);
    keys.Sample(isDown, pause);
    EXPECT_FALSE(pause) << "a held pause key pauses once";
    // The release has to be sampled, or the next press would look like the same hold.
    down = {};
    keys.Sample(isDown, pause);
    down = {0x50};
    keys.Sample(isDown, pause);
    EXPECT_TRUE(pause);
}

// The console's key events between samples: a tap shorter than a frame is down in one
// frame, a tap the sample also saw down counts once, and a key let go and pressed again
// between two frames that showed it down is up for a frame in between.
TEST(ConsoleKeys, KeyEventsBetweenSamplesCountEveryTapOnce) {
    constexpr uint16_t LeftKey = 0x25;
    struct Step {
        const char* Events;  // d: Left down, u: Left up, between the samples
        bool AsyncDown;      // what GetAsyncKeyState says at the sample
        bool Shown;          // Left in the sample
    };
    const struct {
        const char* What;
        std::vector<Step> Steps;
    } cases[] = {
        {"a tap between samples", {{"du", false, true}, {"", false, false}}},
        {"a tap the keyboard state saw too", {{"d", true, true}, {"u", false, false}}},
        {"a held key's repeats", {{"d", true, true}, {"ddd", true, true}, {"u", false, false}}},
        {"two taps between samples", {{"dudu", false, true}, {"", false, false}, {"", false, true}, {"", false, false}}},
        {"held, let go and pressed again", {{"d", true, true}, {"ud", true, false}, {"", true, true}}},
        {"no events: the keyboard state alone", {{"", true, true}, {"", false, false}}},
        {"events alone (no keyboard state, as under Wine)", {{"d", false, true}, {"d", false, true}, {"u", false, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ConsoleKeys keys(DefaultKeyBindings());
        int frame = 0;
        for (const Step& step : c.Steps) {
            SCOPED_TRACE(frame++);
            for (const char* event = step.Events; *event != 0; ++event) keys.NoteKeyEvent(LeftKey, *event == 'd');
            bool pause = false;
            const auto isDown = [&](uint16_t virtualKey) { return virtualKey == LeftKey && step.AsyncDown; };
            EXPECT_EQ(keys.Sample(isDown, pause) == KeyBits::Left, step.Shown);
        }
    }
}

// A paused console may sleep only while no sample would differ from the last.
TEST(ConsoleKeys, SettledOnlyWhenNoPressWaitsAndNothingChanged) {
    constexpr uint16_t PauseKey = 0x50;
    ConsoleKeys keys(DefaultKeyBindings());
    const auto up = [](uint16_t) { return false; };
    bool pause = false;
    EXPECT_TRUE(keys.Settled(up));
    keys.NoteKeyEvent(PauseKey, true);
    keys.NoteKeyEvent(PauseKey, false);
    EXPECT_FALSE(keys.Settled(up)) << "a tap waits for its frame";
    keys.Sample(up, pause);
    EXPECT_TRUE(pause);
    EXPECT_FALSE(keys.Settled(up)) << "shown down, now up: one more frame";
    keys.Sample(up, pause);
    EXPECT_TRUE(keys.Settled(up));
    EXPECT_FALSE(keys.Settled([](uint16_t virtualKey) { return virtualKey == 0x25; })) << "a key gone down";
}

}  // namespace
}  // namespace zirk
