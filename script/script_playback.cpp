/*
 * Walks the script's runs by a run index and a frame count, repeating each run's keys for its
 * length.
 */
#include "script/script_playback.h"

#include <utility>

namespace zirk {

ScriptPlayback::ScriptPlayback(std::vector<ScriptRun> script) : script_(std::move(script)) {}

ScriptPlayback::Frame ScriptPlayback::Next() {
    if (run_ >= script_.size()) return {0, false};
    const ScriptRun& run = script_[run_];
    // Counting before the test ends a run of 3 on its third call; a run of 0 still plays one
    // frame.
    if (++runFrame_ >= run.Frames) {
        ++run_;
        runFrame_ = 0;
    }
    return {run.Keys, run.Escape};
}

}  // namespace zirk
