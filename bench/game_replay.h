#pragma once
#include <cstdint>
#include <vector>

#include "state/game_records.h"
#include "script/key_script.h"

namespace zirk::bench {

// A game to play again and again through the headless host: its tick seed, its keys, where
// it starts and how many frames it has.
struct Replay {
    uint32_t TickSeed = 0;
    std::vector<ScriptRun> Script;
    const GameRecords* Start = nullptr;  // put back before the first frame; null: a new game
    uint32_t FrameLimit = 0;
};

// The work a frame has ahead when it starts.
struct FrameWork {
    uint16_t Actors = 0;       // actor slots in use
    uint16_t Debris = 0;       // of them, debris blocks in flight
    uint16_t QueuedDraws = 0;  // draw requests the frame's draw queue runs
};

// A key script file, parsed; false when it cannot be read or parsed.
bool ReadKeyScript(const char* path, KeyScript& script);

// The work of every timed frame of the replay, in order (the last frame is never timed).
std::vector<FrameWork> DescribeFrames(const Replay& replay);

// One replay: the time of every timed frame, in order, into `nanoseconds` (emptied first).
void TimeFrames(const Replay& replay, std::vector<double>& nanoseconds);

// Keeps in `fastest` each frame's fastest time so far; an empty `fastest` takes `times`.
void KeepFastest(std::vector<double>& fastest, const std::vector<double>& times);

}  // namespace zirk::bench
