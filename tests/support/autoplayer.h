#pragma once
#include <cstdint>

#include "tests/support/key_stream.h"

namespace zirk {
struct PlayerState;
}

namespace zirk::testing {

// A simple player that looks at the well and the piece each frame and answers with keys:
// it picks the place where the piece leaves the flattest, fullest stack, turns and shifts
// the piece there and locks it with Down. Now and then it slips (a random key for a
// frame), so that its games still wander. It survives long enough to reach the later
// levels, clears, combos, medals and debris that random keys never see.
class Autoplayer {
public:
    explicit Autoplayer(uint64_t seed) : random_(seed) {}
    // A careful player never slips and, once the piece is in place, lets it lock by itself
    // instead of pressing Down: slower games that last far longer.
    Autoplayer(uint64_t seed, bool careful) : random_(seed), careful_(careful) {}

    // The keys for the frame that starts now, given player 0's finished previous frame.
    uint8_t NextKeys(const PlayerState& player);

private:
    struct Target {
        uint8_t Rotation;
        int16_t Column;
    };

    Target ChooseTarget(const PlayerState& player) const;
    uint8_t SteerTowards(const PlayerState& player);

    SplitMix64 random_;
    bool careful_ = false;
    bool planned_ = false;
    Target target_{0, 0};
    uint8_t lastKeys_ = 0;
    int16_t lastColumn_ = 0;
    uint8_t lastRotation_ = 0;
    uint16_t framesStuck_ = 0;
};

}  // namespace zirk::testing
