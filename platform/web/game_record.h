#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace zirk {

// The keys of the game being played, frame by frame, in runs of equal frames; written out
// as a key script that zirk-sim plays again exactly.
class GameRecord {
public:
    static constexpr size_t RunCapacity = 1 << 16;

    void Clear();
    // One frame's sampled key bits, and whether an Escape event came in it. Once the runs
    // are full the record is cut there and says so.
    void AddFrame(uint8_t keys, bool escape);
    uint32_t FrameCount() const { return frames_; }
    // "# seed N", then one token per run (HH, HH*N, esc or esc:HH), a final line break.
    void AppendScript(std::string& out, uint32_t seed) const;

private:
    struct Run {
        uint8_t Keys;
        bool Escape;
        uint32_t Frames;
    };
    Run runs_[RunCapacity] = {};
    size_t runCount_ = 0;
    uint32_t frames_ = 0;
    bool cut_ = false;
};

}  // namespace zirk
