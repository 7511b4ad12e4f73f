#include "render/actors.h"

#include "state/run_counters.h"

namespace zirk {

ActorTable Actors;
uint32_t EffectRandomState;

const int32_t SineQuarter[65] = {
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
static_assert(sizeof(SineQuarter) / sizeof(SineQuarter[0]) == 65);

Actor* TakeActorSlot(ActorUpdate update) {
    for (Actor& slot : Actors.Slots) {
        if (slot.Update != nullptr) continue;
        slot = Actor{};
        slot.Update = update;
        return &slot;
    }
    return nullptr;
}

void FreeActorSlot(Actor& actor) { actor = Actor{}; }

void RunActors() {
    for (Actor& slot : Actors.Slots) {
        if (slot.Update != nullptr) slot.Update(slot);
    }
}

int32_t Cos256(uint8_t angle) {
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
    const uint32_t state = a0 << 24 | a1 << 16 | a3 << 8 | a2;
    EffectRandomState = state;

    const int32_t v = Cos256(static_cast<uint8_t>(state));
    const int64_t product = int64_t{static_cast<int32_t>(state)} * v;  // exact
    const auto r = static_cast<uint32_t>(product >> 16);                 // bits 16..47
    return n == 0 ? 0 : r % n;
}

}  // namespace zirk
