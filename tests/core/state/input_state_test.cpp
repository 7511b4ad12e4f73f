/*
 * Each update compares a frame's keys with those of the frame before. Held is the current set, and
 * Pressed keeps the keys that were up a frame earlier, so the order of the calls matters.
 */
#include "tests/support/state_fixture.h"

namespace zirk::testing {
namespace {

using InputStateTest = StateTest;

TEST_F(InputStateTest, PressedOnlyOnTheFirstFrameHeldEveryFrame) {
    Keys(KeyBits::Left);
    EXPECT_EQ(Input.Pressed[0], KeyBits::Left);
    EXPECT_EQ(Input.Held[0], KeyBits::Left);

    // Left was already down, so A alone is new.
    Keys(KeyBits::Left | KeyBits::A);
    EXPECT_EQ(Input.Pressed[0], KeyBits::A);
    EXPECT_EQ(Input.Held[0], KeyBits::Left | KeyBits::A);

    Keys(KeyBits::A);
    EXPECT_EQ(Input.Pressed[0], 0);
    EXPECT_EQ(Input.Held[0], KeyBits::A);

    Keys(KeyBits::Left);  // pressed again after a frame up
    EXPECT_EQ(Input.Pressed[0], KeyBits::Left);
}

TEST_F(InputStateTest, PlayersAreKeptApart) {
    // The index is the player's number, and both are updated in one call.
    const uint8_t keys[2] = {KeyBits::Down, KeyBits::Up};
    UpdateHeldAndPressed(keys);
    EXPECT_EQ(Input.Held[0], KeyBits::Down);
    EXPECT_EQ(Input.Held[1], KeyBits::Up);
    EXPECT_EQ(Input.Pressed[1], KeyBits::Up);
}

}  // namespace
}  // namespace zirk::testing
