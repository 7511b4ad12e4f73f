/*
 * Checks that assigning a fresh GameRecords clears what a finished game leaves behind. The test
 * writes nonzero values through the separate globals, assigns to Records, then reads the same
 * places back, so it passes only if that one assignment reaches them all.
 */
#include "state/game_records.h"

#include <gtest/gtest.h>

#include "render/actors.h"
#include "render/draw_queue.h"
#include "render/effects.h"
#include "render/screen_buffer.h"
#include "state/input_state.h"
#include "state/player_state.h"
#include "state/playfield.h"

namespace zirk {
namespace {

// A game left behind in every record, then the reset: each must be as at program start.
TEST(GameRecordsTest, ResetLeavesNoRecordOfTheLastGame) {
    // Both indices are filled, so a reset that cleared only the first player's state would fail.
    for (int index = 0; index < 2; ++index) {
        Players[index].Score = 1234;
        Players[index].Field = &Playfields[index];
        Playfields[index].At(5, 5) = FieldCell{CellFlags::Fading, PieceType::T, 300};
        Input.Held[index] = 0x7F;
        Input.HardDropRows[index] = 3;
    }
    // The last cell, like the last actor slot below, shows that the reset reaches the end of its
    // array.
    GameScreen.Cells[ScreenCellCount - 1] = CharInfo{u'x', 0x1F};
    Draws.Count = 5;
    Draws.Head = &Draws.Entries[0];
    Actors.Slots[ActorSlotCount - 1].Age = 9;
    Actors.Slots[0].Update = &UpdateDebris;
    EffectRandomState = 77;
    TickSeed = 88;
    FrameCounter = 99;

    Records = GameRecords{};

    for (int index = 0; index < 2; ++index) {
        // Names the player index in a failure message.
        SCOPED_TRACE(index);
        EXPECT_EQ(Players[index].Score, 0u);
        EXPECT_EQ(Players[index].Field, nullptr);
        const FieldCell& cell = Playfields[index].At(5, 5);
        EXPECT_TRUE(cell.Flags == 0 && cell.Kind == 0 && cell.FadeTimer == 0);
        EXPECT_EQ(Input.Held[index], 0);
        EXPECT_EQ(Input.HardDropRows[index], 0);
    }
    EXPECT_EQ(GameScreen.Cells[ScreenCellCount - 1].Char, 0);
    EXPECT_EQ(GameScreen.Cells[ScreenCellCount - 1].Attributes, 0);
    EXPECT_EQ(Draws.Count, 0);
    EXPECT_EQ(Draws.Head, nullptr);
    EXPECT_EQ(Actors.Slots[ActorSlotCount - 1].Age, 0);
    EXPECT_EQ(Actors.Slots[0].Update, nullptr);
    EXPECT_EQ(EffectRandomState, 0u);
    EXPECT_EQ(TickSeed, 0u);
    EXPECT_EQ(FrameCounter, 0u);
}

}  // namespace
}  // namespace zirk
