#pragma once
#include <cstdint>

namespace zirk {

struct Sprite;
struct Actor;
using ActorUpdate = void (*)(Actor& actor);

struct Actor {
    ActorUpdate Update;       // null: the slot is free
    const Sprite* Graphic;
    uint16_t Age;             // frames updated (firework)
    uint16_t ColourWord;
    int32_t X;                // 16.16 eighths of a cell
    int32_t Y;
    int16_t VelocityX;        // 1/256 of an eighth per frame
    int16_t VelocityY;        // positive is downwards
    int16_t BrightnessSource;
    uint16_t CellWord;        // Flags << 8 | Kind of the erased cell
};

constexpr int ActorSlotCount = 276;

struct ActorTable {
    Actor Slots[ActorSlotCount];
};

extern ActorTable Actors;
extern uint32_t EffectRandomState;

// The first free slot, cleared and given the routine; null when all are taken.
Actor* TakeActorSlot(ActorUpdate update);
void FreeActorSlot(Actor& actor);
// Every slot with a routine, in slot order.
void RunActors();

// 65536 * sin(2 pi i / 256) truncated, i = 0..64.
extern const int32_t SineQuarter[65];
int32_t Cos256(uint8_t angle);
int32_t Sin256(uint8_t angle);  // angles 0..127
// 0..n-1 from the effect stream, mixed with FrameCounter; never touches the game's pieces.
uint32_t EffectRandom(uint32_t n);

}  // namespace zirk
