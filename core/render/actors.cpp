/*
 * Keeps the effects' actors in a fixed table, where a null Update marks a free slot, and supplies
 * integer sine, cosine and random numbers.
 */
#include "render/actors.h"

#include "state/game_records.h"

namespace zirk {

Actor* TakeActorSlot(ActorUpdate update) {
    for (Actor& slot : Actors.Slots) {
        if (slot.Update != nullptr) continue;
        slot = Actor{};
        slot.Update = update;
        return &slot;
    }
    // The table is full; callers must expect null.
    return nullptr;
}

void FreeActorSlot(Actor& actor) { actor = Actor{}; }

void RunActors() {
    for (Actor& slot : Actors.Slots) {
        // An actor may free its own slot here; one it starts in a later slot still runs in this
        // pass.
        if (slot.Update != nullptr) slot.Update(slot);
    }
}

int32_t Cos256(uint8_t angle) {
    // Indexes run from 0 to 64 inclusive: angle 128 reads entry 64, negated.
    switch (angle / 64) {
        case 0: return SineQuarter[64 - angle];
        case 1: return -SineQuarter[angle - 64];
        case 2: return -SineQuarter[192 - angle];
        default: return SineQuarter[angle - 192];
    }
}

int32_t Sin256(uint8_t angle) {
    // The effects ask only for 0..127; the lower half turn is the mirror image.
    if (angle >= 128) return -Sin256(static_cast<uint8_t>(angle - 128));
    return angle < 64 ? SineQuarter[angle] : SineQuarter[128 - angle];
}

uint32_t EffectRandom(uint32_t n) {
    const uint32_t a = 7u * EffectRandomState + FrameCounter;  // modulo 2^32
    const uint32_t a0 = a & 0xFF;
    const uint32_t a1 = (a >> 8) & 0xFF;
    const uint32_t a2 = (a >> 16) & 0xFF;
    const uint32_t a3 = a >> 24;
    // Shuffles the bytes: 0x11223344 becomes 0x44331122.
    const uint32_t state = a0 << 24 | a1 << 16 | a3 << 8 | a2;
    EffectRandomState = state;

    const int32_t v = Cos256(static_cast<uint8_t>(state));
    const int64_t product = int64_t{static_cast<int32_t>(state)} * v;  // exact
    const auto r = static_cast<uint32_t>(product >> 16);                 // bits 16..47
    // The state advances even when n is 0.
    return n == 0 ? 0 : r % n;
}

}  // namespace zirk
