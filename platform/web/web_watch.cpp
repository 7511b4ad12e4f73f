/*
 * Plays a recorded key script back through a ReplayViewer, one shown frame per Tick. Tick uses the
 * viewer unchecked, so Start must have succeeded first. Commands and Escape wait in the object
 * between ticks, and TakeSnapshots spends spare time there.
 */
#include "platform/web/web_watch.h"

#include <utility>

#include <emscripten/emscripten.h>

#include "host/main_loop.h"
#include "host/running.h"
#include "script/key_script.h"

namespace zirk {

std::string WebWatch::Start(uint32_t seed, bool seedGiven, std::string_view script) {
    // Dropped before parsing, so a script that is refused leaves nothing being watched.
    viewer_.reset();
    KeyScriptParse parsed = ParseKeyScript(script);
    if (!parsed.Ok) return "script: " + parsed.Error;
    if (!seedGiven && parsed.Script.HasSeed) seed = parsed.Script.Seed;
    ResetGameGlobals();
    Running.store(1);
    viewer_ = std::make_unique<ReplayViewer>(seed, std::move(parsed.Script.Runs), ReplayViewer::DefaultSnapshotCapacity,
                                             parsed.Script.Practice);
    // Commands or an Escape left from an earlier watching would otherwise act on this one's first
    // frame.
    pending_.Clear();
    escape_ = false;
    if (!viewer_->Begin()) {
        viewer_.reset();
        return "the replay could not be played";
    }
    script_.assign(script);
    return "";
}

WebWatch::Outcome WebWatch::Tick() {
    // Escape goes before the waiting commands: the shown frame does not advance.
    if (escape_) {
        escape_ = false;
        return Outcome::Stopped;
    }
    for (int i = 0; i < pending_.Count; ++i) viewer_->Apply(pending_.Commands[i]);
    pending_.Clear();
    if (viewer_->Advance() == ViewerTick::Ended) {
        return viewer_->End() == WatchedEnd::GameOver ? Outcome::GameOver : Outcome::Stopped;
    }
    return Outcome::Watching;
}

void WebWatch::TakeSnapshots(double budgetMs) {
    // Small slices, so that the clock is looked at often: a slow phone runs a frame in tens of µs.
    constexpr uint32_t SliceFrames = 64;
    const double deadline = emscripten_get_now() + budgetMs;
    // The clock is read after a slice, so even a budget of 0 takes one slice.
    while (viewer_ != nullptr && !viewer_->TakeSnapshots(SliceFrames) && emscripten_get_now() < deadline) {
    }
}

}  // namespace zirk
