#include "viewer/replay_feed.h"

namespace zirk {

void ReplayFeed::SampleKeys() {
    Keys[0] = 0;
    Keys[1] = 0;
    Controls.Clear();
    endsHere_ = true;
    if (cursor_.Run >= script_.size()) return;
    const ScriptRun& run = script_[cursor_.Run];
    Keys[0] = run.Keys;
    if (++cursor_.IntoRun >= run.Frames) {
        ++cursor_.Run;
        cursor_.IntoRun = 0;
    }
    // As the replay of a recorded game has always ended: at its Escape, or with its script.
    endsHere_ = run.Escape || cursor_.Run >= script_.size();
}

uint64_t ReplayFeed::ScriptFrames() const {
    uint64_t frames = 0;
    for (const ScriptRun& run : script_) frames += run.Frames;
    return frames;
}

}  // namespace zirk
