#include "tests/soak/soak_watch.h"

#include "state/game_records.h"
#include "state/player_state.h"
#include "rules/medals.h"
#include "host/running.h"

namespace zirk::soak {

namespace {
// A finished game stays on screen until Escape: this long is enough to watch it standing.
constexpr uint32_t CompletedFramesWatched = 600;
}  // namespace

SoakWatch::SoakWatch(InvariantChecker& checker, testing::Autoplayer* player, StartPoint start)
    : checker_(checker), player_(player), start_(start) {}

void SoakWatch::TakeUpAtStartPoint() {
    PlayerState& player = Players[0];
    player.Level = start_.Level;
    player.Section = static_cast<uint16_t>(start_.Level / SectionLevels);
    player.RotateSection = 0;
    // The last rotation section ends with the game, so only the ones before it can be behind.
    for (uint8_t k = 0; k + 1 < RotateSectionCount; ++k) if (start_.Level >= RotateSectionEnd[k]) ++player.RotateSection;
    player.Clock = start_.Clock;
    player.Grading.SectionStart = start_.Clock;
}

void SoakWatch::CheckFrame() {
    if (!healthy_) return;
    if (!checker_.Check()) {
        healthy_ = false;
        failedFrame_ = framesSampled_;
        // Ends the game at the end of this frame; the failure is reported by the caller.
        Running = 0;
    }
}

void SoakWatch::operator()(HeadlessHost& host, uint32_t) {
    // Frame 1 follows start-up only; from frame 2 on a whole frame has run before.
    if (framesSampled_ > 0) CheckFrame();
    ++framesSampled_;
    // Before this frame's update: the first piece of the game comes in at the start point.
    if (!startTaken_ && start_.Level != 0 && Players[0].Phase == GamePhase::Spawn) {
        TakeUpAtStartPoint();
        startTaken_ = true;
    }
    if (player_ != nullptr) host.Keys[0] = player_->NextKeys(Players[0]);
    keysPlayed_.push_back(host.Keys[0]);
    if (Players[0].Phase == GamePhase::Completed && ++framesCompleted_ >= CompletedFramesWatched) Running = 0;
    if (!healthy_) Running = 0;
}

void SoakWatch::CheckFinalState() { CheckFrame(); }

}  // namespace zirk::soak
