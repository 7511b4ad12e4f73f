/*
 * Runs two screen effects, a firework with a text sprite and blocks thrown from erased rows, in
 * the shared actor slots. A starter takes a slot, names its update routine and fills in position,
 * sprite and colour source. The routine then moves or ages the actor, queues its drawing and frees
 * the slot once the effect has ended or left its area. An effect that finds no free slot is
 * dropped, which changes nothing in the player's record.
 */
#include "render/effects.h"

#include "state/player_state.h"
#include "state/game_records.h"
#include "state/playfield.h"
#include "render/actors.h"
#include "render/draw_queue.h"
#include "render/playfield_view.h"
#include "render/sprite.h"

namespace zirk {

namespace {

constexpr uint8_t EffectColours[] = {
    12,  // bright red
    14,  // yellow
    10,  // bright green
    11,  // bright cyan
    9,   // bright blue
};
static_assert(sizeof(EffectColours) == 5, "EffectColours holds the five firework colours");

constexpr uint16_t FireworkDepth = 115;
constexpr uint16_t DebrisDepth = 108;
constexpr uint16_t FireworkLife = 60;
constexpr int16_t DebrisBrightnessSource = 30;
// Added to VelocityY on each update, in 1/256 of an eighth: 128 speeds the fall by half an eighth
// per frame.
constexpr int16_t Gravity = 128;
constexpr int16_t DebrisFloorY = 432;     // row 54
// One unsigned comparison of x + 32 with this tests both sides: x = -33 gives -1, which becomes
// 65535 and fails like a large x.
constexpr uint16_t DebrisSideSpan = 896;  // x from -32 to 863 after the +32 bias

// 16.16 positions: the upper half is the position in eighths of a cell.
int32_t ToFixed(int32_t eighths) { return static_cast<int32_t>(static_cast<uint32_t>(eighths) << 16); }
// The shift rounds down, not towards zero: half an eighth left of 0 becomes -1.
int16_t WholePart(int32_t fixed) { return static_cast<int16_t>(fixed >> 16); }
// Adds as unsigned so that an overflow wraps; signed overflow would be undefined.
int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

uint8_t RandomEffectColour() { return EffectColours[EffectRandom(sizeof(EffectColours))]; }

}  // namespace

void StartAllClearEffect(PlayerState& player) {
    Actor* actor = TakeActorSlot(UpdateFirework);
    if (actor == nullptr) return;
    actor->X = ToFixed(player.ScreenX);
    // Y grows downwards. With 20 visible rows the centre lies 10 * 16 + 8 = 168 eighths above
    // ScreenY.
    actor->Y = ToFixed(static_cast<int16_t>(player.ScreenY - (player.VisibleRows / 2) * 16 - 8));
    actor->Graphic = &FireworkSprite;
    actor->Age = 0;
    actor->ColourWord = static_cast<uint16_t>(RandomEffectColour() << 8);
}

// Must run while the row still holds its blocks, because colours are read from the field. A larger
// k widens the fan but lowers the throw: the upward base (k - 24) * 64 is -1472 for k = 1 and
// -1280 for k = 4.
void StartRowDebris(PlayerState& player, int row, int k) {
    if (player.Field == nullptr || row < 0 || row >= PlayfieldRows) return;
    const int columns = player.FieldColumns < PlayfieldColumns ? player.FieldColumns : PlayfieldColumns;
    const int lastColumn = columns - 2;  // the right wall is not thrown
    for (int c = 1; c <= lastColumn; ++c) {
        Actor* actor = TakeActorSlot(UpdateDebris);
        if (actor == nullptr) continue;
        // A block is 16 eighths wide. With FieldWidth 10, column 1 starts 80 left of ScreenX and
        // column 10 starts 64 right of it.
        const int32_t x = static_cast<int16_t>(player.ScreenX - 16 * (player.FieldWidth / 2) + 16 * (c - 1));
        const int32_t y = static_cast<int16_t>(player.ScreenY - 16 * row - 8);
        actor->X = ToFixed(x);
        actor->Y = ToFixed(y);

        // a1 from the block's place on screen, a2 from its column across the well (half a turn).
        const auto a1 = static_cast<uint8_t>((x * 13107) >> 16);
        // The factor is about 0.8: column 1 gives 6 and column 10 gives 121. The negated cosine
        // therefore sends left columns left and right columns right.
        const auto a2 = static_cast<uint8_t>(((16 * c - 8) * 52428) >> 16);
        const int32_t spread = k / 2 + 1;
        actor->VelocityX = static_cast<int16_t>(spread * ((-Cos256(a2)) >> 8) + ((-Cos256(a1)) >> 8));
        // 18 is Sin256(3) >> 8.
        actor->VelocityY = static_cast<int16_t>((k - 24) * 64 + (Sin256(a2) >> 8) + 18);

        actor->Graphic = &BlockSprite;
        actor->BrightnessSource = DebrisBrightnessSource;
        const FieldCell& cell = player.Field->At(row, c);
        actor->CellWord = static_cast<uint16_t>(cell.Flags << 8 | cell.Kind);
    }
}

void UpdateFirework(Actor& actor) {
    actor.ColourWord = static_cast<uint16_t>((actor.ColourWord & 0xFF00) | RandomEffectColour());
    const int16_t x = WholePart(actor.X);
    const int16_t y = WholePart(actor.Y);
    // The sprite has frames for the first 32 updates only; the text below is queued for the whole
    // life.
    if (actor.Age < FireworkFrames) {
        QueueDraw(actor.Graphic, x, static_cast<int16_t>(y + 32), FireworkDepth, actor.Age, actor.ColourWord, 0,
                  FixedOne, FixedOne, nullptr);
    }
    const uint16_t wordColour = FrameCounter % 4 == 0 ? 6 : 7;  // dark yellow one frame in four
    QueueDraw(&BravoSprite, x, static_cast<int16_t>(y - 16), FireworkDepth, 0, wordColour, DrawFlags::Marker,
              FixedOne, FixedOne, nullptr);
    ++actor.Age;
    // Age is raised first, so updates with ages 0 to 59 draw and the sixtieth frees the slot.
    // Freeing zeroes the actor, so it has to come last.
    if (actor.Age >= FireworkLife) FreeActorSlot(actor);
}

void UpdateDebris(Actor& actor) {
    // Velocity counts 1/256 of an eighth and position 1/65536, hence the factor 256. The position
    // moves before gravity is added, so the first step uses the starting velocity.
    actor.Y = WrappingAdd(actor.Y, int32_t{actor.VelocityY} * 256);
    actor.VelocityY = static_cast<int16_t>(actor.VelocityY + Gravity);
    actor.X = WrappingAdd(actor.X, int32_t{actor.VelocityX} * 256);

    const int8_t brightness = TimerBrightness(actor.BrightnessSource);
    const uint16_t colourWord = ColourWord(brightness, BlockColour(actor.CellWord & 0x0F));
    const int16_t x = WholePart(actor.X);
    const int16_t y = WholePart(actor.Y);
    QueueDraw(actor.Graphic, x, y, DebrisDepth, 0, colourWord, DrawFlags::Tiled | DrawFlags::Solid, FixedOne,
              FixedOne, nullptr);

    // Above the screen it comes back down; below it or off either side it is gone.
    if (y >= DebrisFloorY || static_cast<uint16_t>(x + 32) >= DebrisSideSpan) FreeActorSlot(actor);
}

}  // namespace zirk
