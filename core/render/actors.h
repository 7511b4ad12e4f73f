#pragma once
#include <cstdint>

#include "state/actor_slots.h"
#include "state/table_checks.h"

namespace zirk {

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
