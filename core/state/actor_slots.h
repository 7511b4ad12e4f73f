#pragma once
#include <cstdint>

// The effects' record types, below the layers that run them so that GameRecords can hold them.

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

// One record, Actors (game_records.h). TakeActorSlot hands out the first free slot,
// RunActors runs the taken ones in slot order once a frame, after both players. With every
// slot taken a new effect, or one block of debris, is dropped without a word. Zero at
// program start and after ResetGameGlobals; InitPlayer leaves it alone.
struct ActorTable {
    Actor Slots[ActorSlotCount];
};

}  // namespace zirk
