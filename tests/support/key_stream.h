#pragma once
#include <cstdint>
#include <vector>

#include "script/key_script.h"

namespace zirk::testing {

// A small, fully specified generator, so a seed means the same keys on every compiler.
class SplitMix64 {
public:
    explicit SplitMix64(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    // 0..n-1; n must not be 0.
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }

private:
    uint64_t state_;
};

// Keys of a restless player: a held set of the seven game keys that changes every one to
// eight frames, with single-frame taps of one key on top. Never an Escape.
std::vector<ScriptRun> RandomKeyScript(uint64_t seed, uint32_t frames);

}  // namespace zirk::testing
