#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/console_host.h"
#include "platform/headless/headless_host.h"

namespace zirk::bench {

// The headless console with a hook at the start of every frame wait, and the time of every
// frame from the end of one wait to the start of the next: the whole frame of the loop,
// the headless console's own work included, the hook's work left out.
class BenchHost final : public ConsoleHost {
public:
    // The hook gets the number of the frame about to start, from 1.
    using FrameHook = std::function<void(uint32_t frame)>;

    BenchHost(uint32_t tickSeed, std::vector<ScriptRun> script, FrameHook hook,
              std::vector<double>* frameNanoseconds);

    void Open() override { inner_.Open(); }
    void Close() override { inner_.Close(); }
    uint32_t GetTickCount() override { return inner_.GetTickCount(); }
    void WaitForFrame() override;
    void SampleKeys() override;
    void Present(const ScreenBuffer& screen) override { inner_.Present(screen); }
    void ShowReport(const char16_t* text) override { inner_.ShowReport(text); }

    double MeasuredSeconds() const { return measuredNanoseconds_ * 1e-9; }

private:
    using Clock = std::chrono::steady_clock;

    HeadlessHost inner_;
    FrameHook hook_;
    std::vector<double>* frameNanoseconds_;
    uint32_t frame_ = 0;
    Clock::time_point frameStart_{};
    double measuredNanoseconds_ = 0;
};

}  // namespace zirk::bench
