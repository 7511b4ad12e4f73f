/*
 * Checks the table that maps virtual-key codes to game key bits, and the sampling done over it.
 * The first part builds a table from each binding text and looks one code up in it. The second
 * keeps one object through several samples, because whether a pause is reported depends on the
 * sample before.
 */
#include "platform/windows/console_keys.h"

#include <gtest/gtest.h>

#include <set>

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

}  // namespace
}  // namespace zirk
