#pragma once
#include <cstdint>
#include <vector>

#include "state/clock.h"
#include "platform/headless/headless_host.h"
#include "tests/support/autoplayer.h"
#include "tests/soak/invariants.h"

namespace zirk::soak {

// Where a game is taken up once its intro is over: a level and a clock that a slow player
// could have reached, with the sections before them closed. Level 0 leaves the game as it is.
struct StartPoint {
    uint16_t Level = 0;
    GameClock Clock{};
};

// One soak game, watched through the headless host's frame hook: the game's invariants
// checked once per frame, the autoplayer's keys in place of the script's. The hook comes
// after the previous frame's updates, drawing and actors: the state it sees is that of a
// finished frame.
class SoakWatch {
public:
    explicit SoakWatch(InvariantChecker& checker, testing::Autoplayer* player = nullptr, StartPoint start = {});

    void operator()(HeadlessHost& host, uint32_t frame);

    // False once a check failed; the frame is the one whose end state broke the rule.
    bool Healthy() const { return healthy_; }
    uint32_t FailedFrame() const { return failedFrame_; }
    uint32_t FramesSampled() const { return framesSampled_; }
    // Checks the state RunGame left behind; called once it has returned.
    void CheckFinalState();
    // The keys of every frame so far, in order.
    const std::vector<uint8_t>& KeysPlayed() const { return keysPlayed_; }

private:
    void CheckFrame();
    void TakeUpAtStartPoint();

    InvariantChecker& checker_;
    testing::Autoplayer* player_;
    StartPoint start_;
    bool startTaken_ = false;
    std::vector<uint8_t> keysPlayed_;
    uint32_t framesCompleted_ = 0;
    uint32_t framesSampled_ = 0;
    uint32_t failedFrame_ = 0;
    bool healthy_ = true;
};

}  // namespace zirk::soak
