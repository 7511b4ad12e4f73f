/*
 * Turns a parsed script into replay options and feeds its frames to a game.
 */
#include "script/replay.h"

#include <utility>

namespace zirk {

ReplayOptions ReplayOf(KeyScript script) {
    ReplayOptions replay;
    replay.Active = true;
    replay.Identity = script.Identity();
    replay.Script = std::move(script.Runs);
    return replay;
}

void SampleReplayFrame(ScriptPlayback& replay, uint8_t& keys, ControlEvents& controls) {
    const ScriptPlayback::Frame frame = replay.Next();
    keys = frame.Keys;
    // Asked after Next, so the frame just taken counts as played.
    if (frame.Escape || replay.Finished()) controls.Add(ControlEvent::Escape);
}

}  // namespace zirk
