/*
 * Checks the table trigonometry and the effect random stream, then the actors built on them: row
 * debris and the all-clear firework. The effects work on global records that the fixture clears
 * before each test. The start functions read Players and Playfields and take slots in Actors; each
 * update call then moves one actor and adds requests to Draws. Most checks call the updates by
 * hand and read Draws directly, without painting a screen. FrameCounter feeds EffectRandom, so a
 * test sets it before expecting an exact value.
 */
#include "render/effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "render/playfield_view.h"
#include "render/sprite.h"
#include "tests/support/render_fixture.h"

namespace zirk::testing {
namespace {

using EffectsTest = RenderTest;

// Values are 16.16 fixed point, cut toward zero. This matters below zero: the sine at angle 129 is
// about -1608.3, so -1608 is expected, where rounding down would give -1609.
int32_t Truncated(double unit) { return static_cast<int32_t>(std::trunc(65536.0 * unit)); }

TEST(Trigonometry, TablesFollowTheTruncatedSine) {
    for (int i = 0; i <= 64; ++i)
        EXPECT_EQ(SineQuarter[i], Truncated(std::sin(2 * std::numbers::pi * i / 256))) << i;
    for (int a = 0; a < 256; ++a)
        EXPECT_EQ(Cos256(static_cast<uint8_t>(a)), Truncated(std::cos(2 * std::numbers::pi * a / 256))) << a;
    for (int a = 0; a < 128; ++a)
        EXPECT_EQ(Sin256(static_cast<uint8_t>(a)), Truncated(std::sin(2 * std::numbers::pi * a / 256))) << a;
    EXPECT_EQ(Cos256(0), 65536);
    EXPECT_EQ(Cos256(64), 0);
    EXPECT_EQ(Cos256(128), -65536);
    EXPECT_EQ(Cos256(192), 0);
    EXPECT_EQ(Sin256(3) >> 8, 18);
    // Beyond the half turn the effects use, the sine goes on below zero.
    EXPECT_EQ(Sin256(192), -65536);
    EXPECT_EQ(Sin256(129), -1608);
}

TEST_F(EffectsTest, EffectRandomWorkedExamples) {
    FrameCounter = 1;
    // The results here equal the new state modulo 5: 0x01000000 is 16777216, which leaves 1, and
    // 0x02000700 is 33556224, which leaves 4. The second call starts from the state the first one
    // left.
    EXPECT_EQ(EffectRandom(5), 1u);
    EXPECT_EQ(EffectRandomState, 0x01000000u);
    FrameCounter = 2;
    EXPECT_EQ(EffectRandom(5), 4u);
    EXPECT_EQ(EffectRandomState, 0x02000700u);

    // One value always gives 0 but still moves the stream on.
    EXPECT_EQ(EffectRandom(1), 0u);
    EXPECT_NE(EffectRandomState, 0x02000700u);

    // No range at all gives 0 instead of a division by zero, and still moves on.
    const uint32_t before = EffectRandomState;
    EXPECT_EQ(EffectRandom(0), 0u);
    EXPECT_NE(EffectRandomState, before);
}

TEST_F(EffectsTest, EffectRandomUsesTheSignedWideProduct) {
    // Read as signed, 0x80000080 is -2147483520; times -1.0 that is 2147483520, which leaves 520.
    // 0x01000080 is 16777344; its negative, read as unsigned, is 4278189952, which leaves 952.
    const struct {
        uint32_t Frame;
        uint32_t State;   // after the call, from state 0
        uint32_t Result;  // modulo 1000
    } cases[] = {
        // Angle 128, cosine -1: a negative state times -1.0 would overflow 32 bits.
        {0x00800080, 0x80000080, 520},
        // A positive state times -1.0: the upper bits are those of a negative product.
        {0x00800001, 0x01000080, 952},
    };
    for (const auto& c : cases) {
        // Each new state depends on the one before, so every row starts again from 0.
        EffectRandomState = 0;
        FrameCounter = c.Frame;
        EXPECT_EQ(EffectRandom(1000), c.Result);
        EXPECT_EQ(EffectRandomState, c.State);
    }
}

TEST_F(EffectsTest, SlotsAreTakenInOrderAndRunInOrder) {
    // The lambda captures nothing so that it can become a plain function pointer. The list must
    // therefore be static, and is cleared because it outlives the test.
    static std::vector<int> visited;
    visited.clear();
    const ActorUpdate record = [](Actor& actor) { visited.push_back(static_cast<int>(&actor - Actors.Slots)); };

    for (int i = 0; i < ActorSlotCount; ++i) ASSERT_EQ(TakeActorSlot(record), &Actors.Slots[i]);
    EXPECT_EQ(TakeActorSlot(record), nullptr);

    // Of the two free slots the lower one is handed out again. Slot 7 stays free, so RunActors
    // skips it and the eighth visit is slot 8.
    FreeActorSlot(Actors.Slots[7]);
    FreeActorSlot(Actors.Slots[3]);
    Actors.Slots[3].Age = 99;  // a taken slot starts cleared
    Actor* again = TakeActorSlot(record);
    ASSERT_EQ(again, &Actors.Slots[3]);
    EXPECT_EQ(again->Age, 0);

    RunActors();
    ASSERT_EQ(visited.size(), static_cast<std::size_t>(ActorSlotCount - 1));
    EXPECT_EQ(visited[6], 6);
    EXPECT_EQ(visited[7], 8);
    EXPECT_EQ(visited.back(), ActorSlotCount - 1);
}

TEST_F(EffectsTest, DebrisStartVelocitiesForTheFirstRow) {
    Playfield& field = Playfields[0];
    for (int c = 1; c <= 10; ++c) field.At(1, c) = FieldCell{CellFlags::Fading, PieceType::S, 40};
    // One cell differs from the rest to show that CellWord takes flags and kind unchanged, the
    // flags in the upper byte and the kind with its flash count in the lower.
    field.At(1, 4) = FieldCell{CellFlags::Fading | CellFlags::Hidden, PieceType::J | CellKind::FlashCountOne, 0};
    StartRowDebris(Players[0], 1, 0);

    // Velocities count 1/256 pixel per frame, and up is negative: -1481 is a rise of about 5.8
    // pixels per frame.
    const int16_t velocityX[10] = {-509, -479, -431, -360, -276, -186, -95, -22, 39, 80};
    const int16_t velocityY[10] = {-1481, -1403, -1342, -1293, -1266, -1265, -1290, -1333, -1398, -1475};
    // Column 1 starts at the left edge of the well, 110 - 80 = 30, and row 1 at 390 - 16 - 8 =
    // 366, both held in the upper half of a 16.16 number.
    for (int i = 0; i < 10; ++i) {
        const Actor& a = Actors.Slots[i];
        EXPECT_EQ(a.Update, &UpdateDebris);
        EXPECT_EQ(a.Graphic, &BlockSprite);
        EXPECT_EQ(a.X, (30 + 16 * i) << 16) << i;
        EXPECT_EQ(a.Y, 366 << 16) << i;
        EXPECT_EQ(a.VelocityX, velocityX[i]) << i;
        EXPECT_EQ(a.VelocityY, velocityY[i]) << i;
        EXPECT_EQ(a.BrightnessSource, 30);
    }
    EXPECT_EQ(Actors.Slots[0].CellWord, CellFlags::Fading << 8 | PieceType::S);
    EXPECT_EQ(Actors.Slots[3].CellWord, (CellFlags::Fading | CellFlags::Hidden) << 8 | 0x15);
    // The ten columns between the walls take ten slots; the walls take none.
    EXPECT_EQ(Actors.Slots[10].Update, nullptr);
}

TEST_F(EffectsTest, LaterRowsOfAClearSpreadWiderAndRiseLess) {
    // The field is empty here and debris still starts for each column, so the second call begins
    // at slot 10.
    StartRowDebris(Players[0], 1, 0);
    StartRowDebris(Players[0], 1, 2);
    const Actor& first = Actors.Slots[0];
    const Actor& third = Actors.Slots[10];
    // -Cos256(6) >> 8 is -254; the column term doubles from k = 2.
    EXPECT_EQ(third.VelocityX, first.VelocityX - 254);
    // Two steps of k take 128, half a pixel per frame, off the upward speed.
    EXPECT_EQ(third.VelocityY, first.VelocityY + 2 * 64);
}

TEST_F(EffectsTest, DebrisStopsWhereTheTableRunsOut) {
    // Four slots are left. UpdateFirework only marks the others as taken; nothing runs them here.
    for (int i = 0; i < ActorSlotCount - 4; ++i) TakeActorSlot(UpdateFirework);
    StartRowDebris(Players[0], 5, 0);
    EXPECT_EQ(Actors.Slots[ActorSlotCount - 1].X, (30 + 16 * 3) << 16);  // columns 1 to 4 only
    StartRowDebris(Players[0], 6, 1);
    StartAllClearEffect(Players[0]);  // nothing to take: silently none
    // Still the height of row 5: the later calls found no free slot and left the taken ones alone.
    EXPECT_EQ(Actors.Slots[ActorSlotCount - 1].Y, (390 - 16 * 5 - 8) << 16);
}

TEST_F(EffectsTest, DebrisOfARowOutsideTheFieldIsNone) {
    // One below and one past the valid rows, 0 to PlayfieldRows - 1.
    StartRowDebris(Players[0], -1, 0);
    StartRowDebris(Players[0], PlayfieldRows, 0);
    EXPECT_EQ(Actors.Slots[0].Update, nullptr);
}

TEST_F(EffectsTest, DebrisFallsAndIsDrawnEachFrame) {
    Playfields[0].At(1, 1) = FieldCell{0, PieceType::I | CellKind::LockFlash, 0};
    StartRowDebris(Players[0], 1, 0);
    Actor& a = Actors.Slots[0];
    // The position moves by the old velocity, times 256 to reach 16.16, and only then does gravity
    // add 128 to the velocity.
    UpdateDebris(a);
    EXPECT_EQ(a.Y, (366 << 16) - 1481 * 256);
    EXPECT_EQ(a.VelocityY, -1481 + 128);
    EXPECT_EQ(a.X, (30 << 16) - 509 * 256);

    ASSERT_EQ(Draws.Count, 1);
    const DrawRequest& r = Draws.Entries[0];
    EXPECT_EQ(r.Graphic, &BlockSprite);
    // The request is made after the move, so it carries the new place.
    EXPECT_EQ(r.X, a.X >> 16);
    EXPECT_EQ(r.Y, a.Y >> 16);
    EXPECT_EQ(r.Depth, 108);
    // LockFlash in the cell does not turn the debris white. Its brightness of 8 is what a
    // LockTimer of 30 gives a piece in play.
    EXPECT_EQ(r.ColourWord, ColourWord(8, 4));  // bright, the I's red
    EXPECT_EQ(r.DrawFlags, DrawFlags::Tiled | DrawFlags::Solid);
    EXPECT_EQ(r.Player, nullptr);
}

TEST_F(EffectsTest, DebrisLeavesOnlyBelowOrBesideTheScreen) {
    // Debris goes once y reaches 432, or x is below -32 or above 863. There is no upper limit,
    // since debris above the screen still falls back into it.
    const struct {
        int16_t X, Y;
        bool Freed;
    } cases[] = {
        {100, 431, false}, {100, 432, true}, {100, -40, false}, {100, -2000, false},
        {-32, 100, false}, {-33, 100, true}, {863, 100, false}, {864, 100, true},
    };
    for (const auto& c : cases) {
        Actor* a = TakeActorSlot(UpdateDebris);
        ASSERT_NE(a, nullptr);
        a->Graphic = &BlockSprite;
        a->X = c.X * 65536;
        a->Y = c.Y * 65536;
        UpdateDebris(*a);  // no velocity: it stays put this frame
        EXPECT_EQ(a->Update == nullptr, c.Freed) << c.X << "," << c.Y;
        // Gives back the slot of debris that stayed, so that each case starts with an empty table.
        FreeActorSlot(*a);
    }
}

TEST_F(EffectsTest, DebrisLifetimes) {
    // The first flight ends at the left side: its velocity is -509 - 254 = -763, about 2.98 pixels
    // per frame, so x goes from 30 to about -32.6 in 21 frames. The second starts at y 62, 304
    // pixels higher than row 1, and has further to fall.
    const struct {
        int Row, K, Column;
        int Frames;
    } cases[] = {
        {1, 2, 1, 21},   // the shortest flight of player 0's well
        {20, 0, 10, 53}, // the longest
    };
    for (const auto& c : cases) {
        SetUp();
        StartRowDebris(Players[0], c.Row, c.K);
        Actor& a = Actors.Slots[c.Column - 1];
        int frames = 0;
        // The limit of 1000 ends the loop if the debris never leaves.
        while (a.Update != nullptr && frames < 1000) {
            Draws.Count = 0;
            a.Update(a);
            ++frames;
        }
        EXPECT_EQ(frames, c.Frames);
    }
}

TEST_F(EffectsTest, FireworkBurstsOnceAndTheWordStaysASecond) {
    FrameCounter = 1;
    StartAllClearEffect(Players[0]);
    Actor& a = Actors.Slots[0];
    ASSERT_EQ(a.Update, &UpdateFirework);
    EXPECT_EQ(a.Graphic, &FireworkSprite);
    EXPECT_EQ(a.X, 110 << 16);
    EXPECT_EQ(a.Y, 222 << 16);
    EXPECT_EQ(a.ColourWord, 14 << 8);  // EffectRandom(5) is 1 here

    int bursts = 0, words = 0, updates = 0;
    while (a.Update != nullptr && updates < 100) {
        // The counter moves before the update, so the colour of the word is checked against the
        // value the update saw.
        ++FrameCounter;
        ClearToBackground(Screen);
        a.Update(a);
        ++updates;
        for (int i = 0; i < Draws.Count; ++i) {
            const DrawRequest& r = Draws.Entries[i];
            EXPECT_EQ(r.Depth, 115);
            if (r.Graphic == &FireworkSprite) {
                ++bursts;
                EXPECT_EQ(r.Frame, updates - 1);
                EXPECT_EQ(r.ColourWord >> 8, 14);
                EXPECT_EQ(r.DrawFlags, 0);
            } else {
                ++words;
                EXPECT_EQ(r.Graphic, &BravoSprite);
                EXPECT_EQ(r.ColourWord, FrameCounter % 4 == 0 ? 6 : 7);
                EXPECT_EQ(r.DrawFlags, DrawFlags::Marker);
            }
        }
        // Update 20 shows burst frame 19. The burst is queued before the word, so entry 0 is the
        // burst. Its low colour byte may be any of five values, so the test accepts each of them
        // and then looks for the same one on the screen.
        if (updates == 20) {
            const uint8_t colour = static_cast<uint8_t>(Draws.Entries[0].ColourWord & 0xFF);
            EXPECT_TRUE(colour == 12 || colour == 14 || colour == 10 || colour == 11 || colour == 9);
            RunDrawQueue(Screen);
            // The word on row 25, columns 10 to 15; the burst in columns 9 to 16, rows 27 to 34.
            EXPECT_EQ(Cell(10, 25).Char, u'B');
            EXPECT_EQ(Cell(15, 25).Char, u'!');
            EXPECT_EQ(Cell(11, 30).Char, u'*');  // frame 19, row 3, column 2
            EXPECT_EQ(Cell(11, 30).Attributes, colour);
            for (int row = 26; row <= 35; ++row) {
                EXPECT_TRUE(Untouched(8, row));
                EXPECT_TRUE(Untouched(17, row));
            }
        }
        Draws.Count = 0;
    }
    EXPECT_EQ(updates, 60);
    // One request for each of the frames 0 to 31; after that only the word is left.
    EXPECT_EQ(bursts, 32);
    EXPECT_EQ(words, 60);
}

}  // namespace
}  // namespace zirk::testing
