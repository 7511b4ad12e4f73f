/*
 * Checks the handlers that carry a player through the intro, the entry delay and the pre-spawn
 * step, and the check that ends a game. A test sets Phase and the fields a handler reads, then
 * calls it once per frame; a handler passes control on by changing Phase. Left or right held in
 * Input charges ShiftTimer during these phases, so several tests count which frames add to it.
 */
#include "rules/game_flow.h"

#include "render/sprite.h"
#include "tests/support/rules_fixture.h"

namespace zirk::testing {
namespace {

// The parts of a draw request that change during the intro.
struct IntroFrame {
    const Sprite* Graphic;
    int16_t Y;
    uint8_t DrawFlags;
    int32_t RepeatY;
};

// What frame f (1..100) of the intro asks to draw, built from the stage layout:
// 10 frames sliding in, 30 holding, 10 sliding out, first "R E A D Y" then "G O".
IntroFrame ExpectedIntroFrame(int f) {
    const int16_t top = 390 - 11 * 16 - 58;  // 156
    const int inText = (f - 1) % 50;         // 0..49 within one text
    const Sprite* graphic = f <= 50 ? &ReadySprite : &GoSprite;
    // Sliding in: frame 1 has t = 10, so Y is 156 and RepeatY is 0x10000 - 0xC800 = 0x3800. Frame
    // 10 has t = 1, which gives 201 and 0xEC00.
    if (inText < 10) {
        const int t = 10 - inText;
        return {graphic, static_cast<int16_t>(top + 5 * inText), 0x11, 0x10000 - t * 0x1400};
    }
    // The text holds at 201, where the slide in ended, and the lowest flag bit is off.
    if (inText < 40) return {graphic, static_cast<int16_t>(top + 45), 0x10, 0x10000};
    // Sliding out begins without a jump: frame 41 has t = 10, so Y is still 201 and RepeatY is
    // 0xC800 + 0x3800 = 0x10000. Frame 50 has t = 1, which gives 246 and 0x4C00.
    const int t = 50 - inText;
    return {graphic, static_cast<int16_t>(top + 45 + 5 * (inText - 40)), 0x11, t * 0x1400 + 0x3800};
}

TEST_F(RulesTest, IntroLastsOneHundredFramesAndQueuesOneTextPerFrame) {
    PlayerState& p = Player();
    p.Phase = GamePhase::Ready;
    for (int frame = 1; frame <= 100; ++frame) {
        // The phase must last into frame 100 and change during that call.
        ASSERT_EQ(p.Phase, GamePhase::Ready) << "frame " << frame;
        // Emptied each frame, so that entry 0 is the text of this frame.
        Draws.Count = 0;
        RunReady(p);
        ASSERT_EQ(Draws.Count, 1) << "frame " << frame;
        const DrawRequest& request = Draws.Entries[0];
        const IntroFrame expected = ExpectedIntroFrame(frame);
        EXPECT_EQ(request.Graphic, expected.Graphic) << "frame " << frame;
        EXPECT_EQ(request.X, 110) << "frame " << frame;
        EXPECT_EQ(request.Y, expected.Y) << "frame " << frame;
        EXPECT_EQ(request.DrawFlags, expected.DrawFlags) << "frame " << frame;
        EXPECT_EQ(request.RepeatY, expected.RepeatY) << "frame " << frame;
        EXPECT_EQ(request.RepeatX, 0x10000) << "frame " << frame;
        EXPECT_EQ(request.Depth, 63);
        EXPECT_EQ(request.Frame, 0);
        EXPECT_EQ(request.ColourWord, 0x0007);
        EXPECT_EQ(request.Player, nullptr);
    }
    EXPECT_EQ(p.Phase, GamePhase::Spawn);
}

TEST_F(RulesTest, LeftHeldThroughTheIntroChargesTheShiftTimerToOneHundred) {
    PlayerState& p = Player();
    p.Phase = GamePhase::Ready;
    Input.Held[0] = KeyBits::Left;
    while (p.Phase == GamePhase::Ready) RunReady(p);
    // One charge for each of the 100 frames, the last included.
    EXPECT_EQ(p.ShiftTimer, 100);
}

TEST_F(RulesTest, EntryDelayEndsOnItsLastFrameAndRaisesTheLevel) {
    PlayerState& p = Player();
    p.Phase = GamePhase::EntryDelay;
    p.PhaseTimer = 25;
    p.Level = 41;
    Input.Held[0] = KeyBits::Right;
    int frames = 0;
    // A timer of 25 gives 25 calls. The last one moves on to PreSpawn without charging, which
    // leaves 24, and RunPreSpawn then adds the missing one.
    while (p.Phase == GamePhase::EntryDelay) {
        RunEntryDelay(p);
        ++frames;
    }
    EXPECT_EQ(frames, 25);
    EXPECT_EQ(p.Phase, GamePhase::PreSpawn);
    EXPECT_EQ(p.ShiftTimer, 24);  // no charge on the last frame
    EXPECT_EQ(p.Level, 42);

    RunPreSpawn(p);
    EXPECT_EQ(p.Phase, GamePhase::Spawn);
    EXPECT_EQ(p.ShiftTimer, 25);
}

TEST_F(RulesTest, EntryDelayAt998LeavesTheLevel) {
    PlayerState& p = Player();
    p.Phase = GamePhase::EntryDelay;
    // With the timer at 1 this one call ends the delay, the moment at which level 41 went up to 42
    // in the test above.
    p.PhaseTimer = 1;
    p.Level = 998;
    p.Section = 9;
    RunEntryDelay(p);
    EXPECT_EQ(p.Level, 998);
}

TEST_F(RulesTest, ShiftTimerChargeStopsAt255AndDropsWithTheKeys) {
    PlayerState& p = Player();
    // The timer has to stop at 255, as an eight-bit count would wrap to 0 and lose the whole
    // charge. With neither left nor right held it drops to 0 at once, whatever it was.
    const struct {
        uint8_t Held;
        uint8_t Before;
        uint8_t After;
    } cases[] = {
        {KeyBits::Left, 0, 1},
        {KeyBits::Right, 254, 255},
        {KeyBits::Left | KeyBits::Right, 255, 255},
        {KeyBits::Down | KeyBits::A, 40, 0},
        {0, 255, 0},
    };
    for (const auto& c : cases) {
        Input.Held[0] = c.Held;
        p.ShiftTimer = c.Before;
        ChargeShiftTimer(p);
        // The casts print the bytes as numbers instead of characters.
        EXPECT_EQ(p.ShiftTimer, c.After) << int(c.Held) << " from " << int(c.Before);
    }
}

TEST_F(RulesTest, ShiftTimerReadsTheKeysOfItsOwnPlayer) {
    PlayerState& p = Player();
    p.PlayerIndex = 1;
    // Only player 0 holds the key, so reading the wrong entry would give 10 instead of 0.
    Input.Held[0] = KeyBits::Left;
    p.ShiftTimer = 9;
    ChargeShiftTimer(p);
    EXPECT_EQ(p.ShiftTimer, 0);
}

TEST_F(RulesTest, FinishCheckCompletesAMasterGameAt999) {
    // On completion a level above 999 is cut back to 999, as 1002 shows. Without the PlayerZero
    // flag the game goes on at 999.
    const struct {
        uint16_t Modes;
        uint16_t Level;
        uint8_t Phase;
        uint16_t LevelAfter;
    } cases[] = {
        {ModeFlags::PlayerZero, 998, GamePhase::EntryDelay, 998},
        {ModeFlags::PlayerZero, 999, GamePhase::Completed, 999},
        {ModeFlags::PlayerZero, 1002, GamePhase::Completed, 999},
        {0, 999, GamePhase::EntryDelay, 999},
    };
    for (const auto& c : cases) {
        // The same player serves each case, so the fields are all set again.
        PlayerState& p = Player();
        p.ModeFlags = c.Modes;
        p.Level = c.Level;
        p.Phase = GamePhase::EntryDelay;
        CheckFinish(p);
        EXPECT_EQ(p.Phase, c.Phase) << c.Level;
        EXPECT_EQ(p.Level, c.LevelAfter) << c.Level;
    }
}

}  // namespace
}  // namespace zirk::testing
