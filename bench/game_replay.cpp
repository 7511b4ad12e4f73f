/*
 * Plays one game through the headless host, counting the work waiting at each frame in one pass
 * and timing the frames in another. Both passes reset the globals and use the same seed, script
 * and limit, so index i means the same frame in both results. The frame hook measures, and on
 * frame 1 also puts any starting records in place.
 */
#include "bench/game_replay.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <utility>

#include "bench/frame_timer.h"
#include "host/main_loop.h"
#include "platform/headless/headless_host.h"
#include "render/actors.h"
#include "render/draw_queue.h"
#include "render/effects.h"

namespace zirk::bench {

namespace {

FrameWork WorkAhead() {
    FrameWork work;
    for (const Actor& actor : Actors.Slots) {
        // A debris slot counts in both sums: 40 debris and 2 other actors give 42 and 40.
        work.Actors += actor.Update != nullptr;
        work.Debris += actor.Update == &UpdateDebris;
    }
    work.QueuedDraws = static_cast<uint16_t>(Draws.Count);
    return work;
}

}  // namespace

bool ReadKeyScript(const char* path, KeyScript& script) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // A failed open ends here with script untouched, as a failed parse also leaves it.
    if (!file) return false;
    KeyScriptParse parse = ParseKeyScript(text.str());
    if (parse.Ok) script = std::move(parse.Script);
    return parse.Ok;
}

std::vector<FrameWork> DescribeFrames(const Replay& replay) {
    std::vector<FrameWork> frames;
    frames.reserve(replay.FrameLimit);
    ResetGameGlobals();
    HeadlessHost host(replay.TickSeed, replay.Script);
    auto describe = [&](HeadlessHost&, uint32_t frame) {
        if (frame == 1 && replay.Start != nullptr) Records = *replay.Start;
        frames.push_back(WorkAhead());
    };
    host.SetFrameHook(describe);
    RunGame(host, replay.FrameLimit);
    frames.pop_back();  // the frame no wait follows
    return frames;
}

void TimeFrames(const Replay& replay, std::vector<double>& nanoseconds) {
    nanoseconds.clear();
    nanoseconds.reserve(replay.FrameLimit);
    ResetGameGlobals();
    HeadlessHost host(replay.TickSeed, replay.Script);
    FrameTimer timer(&nanoseconds);
    auto restoreFirst = [&](HeadlessHost&, uint32_t frame) {
        // The frame's time ends before the records are copied and the next begins after, so no
        // frame pays for the copy.
        timer.FrameEnds();
        if (frame == 1 && replay.Start != nullptr) Records = *replay.Start;
        timer.FrameStarts();
    };
    host.SetFrameHook(restoreFirst);
    RunGame(host, replay.FrameLimit);
}

void KeepFastest(std::vector<double>& fastest, const std::vector<double>& times) {
    if (fastest.empty()) {
        fastest = times;
        return;
    }
    // Frames past the shorter run are dropped: {5, 9, 7} with {6, 8} leaves {5, 8}.
    const size_t count = std::min(fastest.size(), times.size());
    fastest.resize(count);
    for (size_t i = 0; i < count; ++i) fastest[i] = std::min(fastest[i], times[i]);
}

}  // namespace zirk::bench
