/*
 * Handles the waiting phases around a piece: the intro, the entry delay and the single frame
 * before a spawn, plus the check that ends a finished game. The intro walks through a table of
 * stages, keeping its stage, countdown and text position in the player record. PhaseTimer must
 * already be set when the entry delay begins, since its handler only counts down. The waiting
 * handlers also charge ShiftTimer, so a direction held between pieces keeps its charge.
 */
#include "rules/game_flow.h"

#include "state/game_records.h"
#include "state/input_state.h"
#include "state/player_state.h"
#include "state/table_checks.h"
#include "render/draw_queue.h"
#include "render/sprite.h"
#include "rules/scoring.h"

namespace zirk {

namespace {

enum class TextMotion : uint8_t { MovingIn, Holding, MovingOut };

// NextTimer belongs to the stage after this row, so the first stage takes its length from
// FirstStageFrames. The lengths are 10, 30, 10, 10, 30 and 10 frames.
struct ReadyStageRow {
    const Sprite* Graphic;
    TextMotion Motion;
    uint8_t Flags;
    int16_t NextTimer;   // frames of the following stage; 0 after the last
    bool RestartText;    // the next text starts again at the top
};

constexpr uint8_t MovingFlags = DrawFlags::Marker | DrawFlags::Tiled;
constexpr uint8_t HoldingFlags = DrawFlags::Marker;

// Stages 1..6 of the intro.
constexpr ReadyStageRow ReadyStages[] = {
    {&ReadySprite, TextMotion::MovingIn, MovingFlags, 30, false},
    {&ReadySprite, TextMotion::Holding, HoldingFlags, 10, false},
    {&ReadySprite, TextMotion::MovingOut, MovingFlags, 10, true},
    {&GoSprite, TextMotion::MovingIn, MovingFlags, 30, false},
    {&GoSprite, TextMotion::Holding, HoldingFlags, 10, false},
    {&GoSprite, TextMotion::MovingOut, MovingFlags, 0, false},
};

constexpr uint8_t LastReadyStage = 6;
constexpr int16_t FirstStageFrames = 10;
static_assert(CountOf(ReadyStages) == LastReadyStage, "ReadyStages needs LastReadyStage stages");

// Every stage lasts, only the last has no follower, and the intro takes 100 frames.
constexpr bool ReadyStagesTimed() {
    int frames = FirstStageFrames;
    for (uint8_t stage = 0; stage < LastReadyStage; ++stage) {
        const bool last = stage + 1 == LastReadyStage;
        // RunReady decrements before it tests for zero, so a stage entered with a timer of 0 would
        // count on into negative numbers instead of ending.
        if ((ReadyStages[stage].NextTimer == 0) != last) return false;
        frames += ReadyStages[stage].NextTimer;
    }
    return frames == 100;
}
static_assert(ReadyStagesTimed(),
              "ReadyStages: every stage but the last needs a timer, and the intro must take 100 frames");
constexpr int16_t TextStep = 5;           // eighths of a cell per moving frame
constexpr int16_t TextLift = 58;          // eighths above the middle of the well
constexpr uint16_t ReadyDepth = 63;
constexpr uint16_t ReadyColour = 0x0007;
constexpr int32_t RepeatStep = 0x1400;    // per remaining frame, 16.16
// Ten steps of 0x1400 plus this base make 0x10000, so a text moving out starts at full height and
// ends at 0x4C00, with one frame left.
constexpr int32_t RepeatOutBase = 0x3800;

// With 22 field rows the text starts 11 * 16 + 58 = 234 eighths above ScreenY.
int16_t ReadyTextTop(const PlayerState& player) {
    return static_cast<int16_t>(player.ScreenY - (player.FieldRows / 2) * 16 - TextLift);
}

// The factors stay below 2.0, so the text is drawn exactly once.
int32_t ReadyRepeatY(TextMotion motion, int16_t framesLeft) {
    switch (motion) {
        // Ten frames left give 0x3800 and one frame left gives 0xEC00; the holding stage then
        // supplies the full 1.0.
        case TextMotion::MovingIn: return FixedOne - framesLeft * RepeatStep;
        case TextMotion::Holding: return FixedOne;
        case TextMotion::MovingOut: return framesLeft * RepeatStep + RepeatOutBase;
    }
    return FixedOne;
}

}  // namespace

void RunReady(PlayerState& player) {
    // Stage 0 means the intro has not begun. The same call goes on to draw the first frame, so
    // setting up costs no frame.
    if (player.ReadyStage == 0) {
        player.ReadyStage = 1;
        player.PhaseTimer = FirstStageFrames;
        player.ReadyTextY = ReadyTextTop(player);
    }

    if (player.ReadyStage <= LastReadyStage) {
        const ReadyStageRow& stage = ReadyStages[player.ReadyStage - 1];
        // Taken before the decrement, so the repeat factor sees 10 down to 1, never 0.
        const int16_t framesLeft = player.PhaseTimer;
        QueueDraw(stage.Graphic, player.ScreenX, player.ReadyTextY, ReadyDepth, 0, ReadyColour, stage.Flags,
                  FixedOne, ReadyRepeatY(stage.Motion, framesLeft), nullptr);

        --player.PhaseTimer;
        if (player.PhaseTimer != 0) {
            if (stage.Motion != TextMotion::Holding) {
                // The frame that ends a stage does not move the text, so a 10-frame stage moves it
                // nine times, 45 eighths in all.
                player.ReadyTextY = static_cast<int16_t>(player.ReadyTextY + TextStep);
            }
        } else if (player.ReadyStage == LastReadyStage) {
            player.Phase = GamePhase::Spawn;
        } else {
            // The reference still names the finished row after the increment, which is why its
            // NextTimer and RestartText apply to the stage now starting.
            ++player.ReadyStage;
            player.PhaseTimer = stage.NextTimer;
            if (stage.RestartText) player.ReadyTextY = ReadyTextTop(player);
        }
    }

    ChargeShiftTimer(player);
}

// The decrement comes first: a timer of 25 waits through 24 calls and leaves on the 25th. That
// last call steps the level instead of charging the shift timer.
void RunEntryDelay(PlayerState& player) {
    --player.PhaseTimer;
    if (player.PhaseTimer != 0) {
        ChargeShiftTimer(player);
        return;
    }
    player.Phase = GamePhase::PreSpawn;
    AdvanceLevel(player);
}

void RunPreSpawn(PlayerState& player) {
    player.Phase = GamePhase::Spawn;
    ChargeShiftTimer(player);
}

void ChargeShiftTimer(PlayerState& player) {
    // Left and Right share one counter, so changing from one to the other without a frame where
    // both are up does not reset it.
    if ((Input.Held[player.PlayerIndex] & (KeyBits::Left | KeyBits::Right)) == 0) {
        player.ShiftTimer = 0;
    } else if (player.ShiftTimer < UINT8_MAX) {
        // Held through many pieces it would otherwise wrap to 0 and lose the auto-repeat.
        ++player.ShiftTimer;
    }
}

void CheckFinish(PlayerState& player) {
    if (IsMaster(player) && player.Level >= LevelCap) {
        player.Level = LevelCap;
        player.Phase = GamePhase::Completed;
    }
}

}  // namespace zirk
