#include "tests/soak/soak_host.h"

#include <utility>

#include "game/player_state.h"
#include "host/running.h"

namespace zirk::soak {

namespace {
// A finished game stays on screen until Escape: this long is enough to watch it standing.
constexpr uint32_t CompletedFramesWatched = 600;
}  // namespace

SoakHost::SoakHost(uint32_t tickSeed, std::vector<ScriptRun> script, InvariantChecker& checker,
                   Autoplayer* player)
    : inner_(tickSeed, std::move(script)), checker_(checker), player_(player) {}

void SoakHost::CheckFrame() {
    if (!healthy_) return;
    if (!checker_.Check()) {
        healthy_ = false;
        failedFrame_ = framesSampled_;
        // Ends the game at the end of this frame; the failure is reported by the caller.
        Running = 0;
    }
}

void SoakHost::SampleKeys() {
    // Frame 1 follows start-up only; from frame 2 on a whole frame has run before.
    if (framesSampled_ > 0) CheckFrame();
    ++framesSampled_;
    inner_.SampleKeys();
    Keys[0] = player_ != nullptr ? player_->NextKeys(Players[0]) : inner_.Keys[0];
    Keys[1] = inner_.Keys[1];
    keysPlayed_.push_back(Keys[0]);
    if (Players[0].Phase == GamePhase::Completed && ++framesCompleted_ >= CompletedFramesWatched) Running = 0;
    if (!healthy_) Running = 0;
}

void SoakHost::CheckFinalState() { CheckFrame(); }

}  // namespace zirk::soak
