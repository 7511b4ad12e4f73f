/*
 * Turns a seed into a reproducible script of key runs: one generator decides the held set, how
 * many frames it lasts and the taps laid over it. The draws come in a fixed order, so adding,
 * dropping or moving one changes what follows for a given seed. The lengths of the runs add up to
 * the requested number of frames.
 */
#include "tests/support/key_stream.h"

#include "state/input_state.h"

namespace zirk::testing {

uint64_t SplitMix64::Next() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {

constexpr uint8_t GameKeys[] = {KeyBits::D, KeyBits::S,     KeyBits::A,    KeyBits::Left,
                                KeyBits::Right, KeyBits::Down, KeyBits::Up};
constexpr uint32_t GameKeyCount = sizeof(GameKeys) / sizeof(GameKeys[0]);

uint8_t RandomHeldSet(SplitMix64& random) {
    uint8_t held = 0;
    for (uint8_t key : GameKeys) {
        // Each key down a quarter of the time: mostly one or two keys, sometimes more.
        if (random.Below(4) == 0) held |= key;
    }
    return held;
}

}  // namespace

std::vector<ScriptRun> RandomKeyScript(uint64_t seed, uint32_t frames) {
    SplitMix64 random(seed);
    std::vector<ScriptRun> runs;
    runs.reserve(frames);
    uint32_t framesLeft = frames;
    while (framesLeft > 0) {
        const uint8_t held = RandomHeldSet(random);
        uint32_t length = 1 + random.Below(8);
        if (length > framesLeft) length = framesLeft;
        for (uint32_t frame = 0; frame < length; ++frame) {
            uint8_t keys = held;
            // A tap: one key flips for this frame only, pressing or releasing it.
            if (random.Below(6) == 0) keys ^= GameKeys[random.Below(GameKeyCount)];
            // Equal neighbouring frames share one run, even across two held sets, so a tap splits
            // a run: frames 10 10 30 10 become 10*2, 30, 10.
            if (!runs.empty() && runs.back().Keys == keys) {
                ++runs.back().Frames;
            } else {
                runs.push_back(ScriptRun{keys, false, 1});
            }
        }
        framesLeft -= length;
    }
    return runs;
}

}  // namespace zirk::testing
