#pragma once
#include <cstdint>
#include <vector>

#include "host/console_host.h"
#include "platform/headless/headless_host.h"
#include "tests/soak/autoplayer.h"
#include "tests/soak/invariants.h"

namespace zirk::soak {

// The headless console with a check of the game's invariants once per frame. SampleKeys
// comes once per frame, after the previous frame's updates, drawing and actors: the state
// it sees is that of a finished frame.
class SoakHost final : public ConsoleHost {
public:
    // With a player, its keys replace the script's.
    SoakHost(uint32_t tickSeed, std::vector<ScriptRun> script, InvariantChecker& checker,
             Autoplayer* player = nullptr);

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

    HeadlessHost inner_;
    InvariantChecker& checker_;
    Autoplayer* player_;
    std::vector<uint8_t> keysPlayed_;
    uint32_t framesCompleted_ = 0;
    uint32_t framesSampled_ = 0;
    uint32_t failedFrame_ = 0;
    bool healthy_ = true;
};

}  // namespace zirk::soak
