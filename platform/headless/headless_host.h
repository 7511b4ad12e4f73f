#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/console_host.h"
#include "host/report.h"
#include "script/key_script.h"
#include "script/script_playback.h"
#include "render/screen_buffer.h"

namespace zirk {

// The headless console: scripted keys, an instant frame wait, the grid kept in memory and
// the report recorded instead of shown. Frames after the script's end have no keys.
class HeadlessHost final : public ConsoleHost {
public:
    // Called once per frame at the end of SampleKeys with the frame's number, from 1. The
    // records hold the finished previous frame; the hook may read or change them, replace
    // Keys, or end the game with Running = 0. Tests, the soak and the benchmarks use it.
    using FrameHook = void (*)(void* context, HeadlessHost& host, uint32_t frame);

    HeadlessHost(uint32_t tickCount, std::vector<ScriptRun> script);

    void SetFrameHook(FrameHook hook, void* context) {
        hook_ = hook;
        hookContext_ = context;
    }
    // The same for any object callable as hook(host, frame); it must outlive the game.
    template <class Callable>
    void SetFrameHook(Callable& hook) {
        SetFrameHook([](void* context, HeadlessHost& host, uint32_t frame) {
            (*static_cast<Callable*>(context))(host, frame);
        }, &hook);
    }

    void Open() override;
    void Close() override;
    uint32_t GetTickCount() override;
    void WaitForFrame() override;
    void SampleKeys() override;
    void Present(const ScreenBuffer& screen) override;
    void ShowReport(const char16_t* text) override;
    PracticeSettings Practice() const override { return practice_; }
    // The practice settings of the next game made over this host.
    void SetPractice(const PracticeSettings& practice) { practice_ = practice; }

    const ScreenBuffer& LastPresented() const { return presented_; }
    uint32_t PresentCount() const { return presentCount_; }
    bool ReportShown() const { return reportShown_; }
    const char16_t* ReportText() const { return report_; }
    uint32_t FramesSampled() const { return framesSampled_; }
    int CloseCount() const { return closeCount_; }

private:
    uint32_t tickCount_;
    ScriptPlayback script_;
    ScreenBuffer presented_{};
    uint32_t presentCount_ = 0;
    char16_t report_[ReportCapacity] = {};
    bool reportShown_ = false;
    bool open_ = false;
    int closeCount_ = 0;
    uint32_t framesSampled_ = 0;
    FrameHook hook_ = nullptr;
    void* hookContext_ = nullptr;
    PracticeSettings practice_;
};

}  // namespace zirk
