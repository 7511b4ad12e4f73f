#pragma once
#include <cstdint>
#include <vector>

#include "state/clock.h"
#include "host/console_host.h"
#include "platform/headless/headless_host.h"
#include "tests/soak/autoplayer.h"
#include "tests/soak/invariants.h"

namespace zirk::soak {

// Where a game is taken up once its intro is over: a level and a clock that a slow player
// could have reached, with the sections before them closed. Level 0 leaves the game as it is.
struct StartPoint {
    uint16_t Level = 0;
    GameClock Clock{};
};

// The headless console with a check of the game's invariants once per frame. SampleKeys
// comes once per frame, after the previous frame's updates, drawing and actors: the state
// it sees is that of a finished frame.
class SoakHost final : public ConsoleHost {
public:
    // With a player, its keys replace the script's.
    SoakHost(uint32_t tickSeed, std::vector<ScriptRun> script, InvariantChecker& checker,
             Autoplayer* player = nullptr, StartPoint start = {});

    void Open() override { inner_.Open(); }
    void Close() override { inner_.Close(); }
    uint32_t GetTickCount() override { return inner_.GetTickCount(); }
    void WaitForFrame() override { inner_.WaitForFrame(); }
    void SampleKeys() override;
    void Present(const ScreenBuffer& screen) override { inner_.Present(screen); }
    void ShowReport(const char16_t* text) override { inner_.ShowReport(text); }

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

    HeadlessHost inner_;
    InvariantChecker& checker_;
    Autoplayer* player_;
    StartPoint start_;
    bool startTaken_ = false;
    std::vector<uint8_t> keysPlayed_;
    uint32_t framesCompleted_ = 0;
    uint32_t framesSampled_ = 0;
    uint32_t failedFrame_ = 0;
    bool healthy_ = true;
};

}  // namespace zirk::soak
