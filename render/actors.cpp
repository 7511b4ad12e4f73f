/*
 * Holds the one actor table and the effects' random state; freeing a slot overwrites the whole
 * actor, so nothing of the old one survives.
 */
#include "render/actors.h"

namespace zirk {

ActorTable Actors;
uint32_t EffectRandomState;

const int32_t SineQuarter[65] = {};

Actor* TakeActorSlot(ActorUpdate update) { (void)update; return nullptr; }
void FreeActorSlot(Actor& actor) { actor = Actor{}; }
void RunActors() {}
int32_t Cos256(uint8_t angle) { (void)angle; return 0; }
int32_t Sin256(uint8_t angle) { (void)angle; return 0; }
uint32_t EffectRandom(uint32_t n) { (void)n; return 0; }

}  // namespace zirk
