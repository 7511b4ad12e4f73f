#pragma once
#include <cstdint>
#include <vector>

#include "host/control_events.h"
#include "script/key_script.h"
#include "script/script_playback.h"

namespace zirk {

// A recorded game played again (--replay): the frames' keys and Escapes come from its
// script, from the tick seed it was played with; the keyboard only steers the viewing.
struct ReplayOptions {
    bool Active = false;
    GameIdentity Identity;  // the game its seed line names
    std::vector<ScriptRun> Script;
};

// The replay of a script as its file was read: the game its seed line names (seed 0 without
// one).
ReplayOptions ReplayOf(KeyScript script);

// One frame of a replay: the script's keys, and an Escape in a frame the record had one
// in and once the script is over, since the recorded game ended there. Called before the
// keyboard's events are added, so that none of them can crowd that Escape out.
void SampleReplayFrame(ScriptPlayback& replay, uint8_t& keys, ControlEvents& controls);

}  // namespace zirk
