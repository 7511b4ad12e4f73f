#pragma once
#include <cstdint>

#include "state/table_checks.h"

namespace zirk {

struct Sprite;
struct Actor;
using ActorUpdate = void (*)(Actor& actor);

// One effect slot: a routine and a little state. TakeActorSlot zeroes the slot and sets
// Update for a starter (StartAllClearEffect: one firework; StartRowDebris: one debris block
// per column of an erased row); RunActors calls the routine once a frame, and the routine
// frees its own slot (FreeActorSlot zeroes it). Fields a routine does not use stay 0.
// Positions are 16.16 numbers of eighths of a cell: the upper half is the screen position.
struct Actor {
    ActorUpdate Update;     // null: the slot is free; UpdateFirework or UpdateDebris
    const Sprite* Graphic;  // FireworkSprite or BlockSprite, set by the starter
    uint16_t Age;           // firework: frames updated 0..59, its sprite frame below 32; UpdateFirework
    // Firework only. The low byte is this frame's colour, a random EffectColours entry drawn
    // by UpdateFirework; the high byte is the first colour, put there by StartAllClearEffect
    // and never read (the firework is drawn with no draw flags, which ignore Brightness).
    uint16_t ColourWord;
    int32_t X;              // 16.16 eighths; the starter sets it, UpdateDebris adds VelocityX * 256
    int32_t Y;              // 16.16 eighths, downwards; the same, with VelocityY
    int16_t VelocityX;      // debris: 1/256 of an eighth per frame; StartRowDebris
    int16_t VelocityY;      // debris: the same unit, positive down; UpdateDebris adds 128 a frame
    // Debris: 30 from StartRowDebris and never changed, so TimerBrightness always makes the
    // debris bright (8).
    int16_t BrightnessSource;
    uint16_t CellWord;      // debris: Flags << 8 | Kind of the erased cell; gives its colour
};

constexpr int ActorSlotCount = 276;

// One global, Actors. TakeActorSlot hands out the first free slot, RunActors runs the taken
// ones in slot order once a frame, after both players. With every slot taken a new effect,
// or one block of debris, is dropped without a word. Zero at program start and after
// ResetGameGlobals; InitPlayer leaves it alone.
struct ActorTable {
    Actor Slots[ActorSlotCount];
};

extern ActorTable Actors;
// State of the effect random stream. 0 at program start and after ResetGameGlobals; written
// only by EffectRandom, which mixes in FrameCounter. Never seeded from TickSeed and never
// read by the rules, so the effects cannot change the game.
extern uint32_t EffectRandomState;

// The first free slot, cleared and given the routine; null when all are taken.
Actor* TakeActorSlot(ActorUpdate update);
void FreeActorSlot(Actor& actor);
// Every slot with a routine, in slot order.
void RunActors();

// 65536 * sin(2 pi i / 256) truncated, i = 0..64: a quarter turn, both ends included.
inline constexpr int32_t SineQuarter[] = {
    0,     1608,  3215,  4821,  6423,  8022,  9616,  11204,
    12785, 14359, 15923, 17479, 19024, 20557, 22078, 23586,
    25079, 26557, 28020, 29465, 30893, 32302, 33692, 35061,
    36409, 37736, 39039, 40319, 41575, 42806, 44011, 45189,
    46340, 47464, 48558, 49624, 50660, 51665, 52639, 53581,
    54491, 55368, 56212, 57022, 57797, 58538, 59243, 59913,
    60547, 61144, 61705, 62228, 62714, 63162, 63571, 63943,
    64276, 64571, 64826, 65043, 65220, 65358, 65457, 65516,
    65536,
};
static_assert(CountOf(SineQuarter) == 65 && SineQuarter[0] == 0 && SineQuarter[64] == 65536,
              "SineQuarter holds 65 entries, 0 to 65536, a quarter turn");
static_assert(StrictlyRising(SineQuarter), "SineQuarter must rise strictly");
int32_t Cos256(uint8_t angle);
int32_t Sin256(uint8_t angle);  // angles 0..127
// 0..n-1 from the effect stream, mixed with FrameCounter; never touches the game's pieces.
uint32_t EffectRandom(uint32_t n);

}  // namespace zirk
