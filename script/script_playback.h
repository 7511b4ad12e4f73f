#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "script/key_script.h"

namespace zirk {

// Plays a key script one frame at a time. Frames after its end have no keys and no Escape.
class ScriptPlayback {
public:
    struct Frame {
        uint8_t Keys;
        bool Escape;
    };

    ScriptPlayback() = default;
    explicit ScriptPlayback(std::vector<ScriptRun> script);

    // The next frame's keys and Escape.
    Frame Next();
    // Every frame of the script has been played.
    bool Finished() const { return run_ >= script_.size(); }

private:
    std::vector<ScriptRun> script_;
    size_t run_ = 0;         // the run the next frame comes from
    uint32_t runFrame_ = 0;  // frames of that run already played
};

}  // namespace zirk
