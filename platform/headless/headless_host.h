#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/console_host.h"
#include "host/report.h"
#include "platform/headless/key_script.h"
#include "platform/headless/script_playback.h"
#include "render/screen_buffer.h"

namespace zirk {

// The headless console: scripted keys, an instant frame wait, the grid kept in memory and
// the report recorded instead of shown. Frames after the script's end have no keys.
class HeadlessHost final : public ConsoleHost {
public:
    HeadlessHost(uint32_t tickCount, std::vector<ScriptRun> script);

    void Open() override;
    void Close() override;
    uint32_t GetTickCount() override;
    void WaitForFrame() override;
    void SampleKeys() override;
    void Present(const ScreenBuffer& screen) override;
    void ShowReport(const char16_t* text) override;

    const ScreenBuffer& LastPresented() const { return presented_; }
    uint32_t PresentCount() const { return presentCount_; }
    bool ReportShown() const { return reportShown_; }
    const char16_t* ReportText() const { return report_; }
    int OpenCount() const { return openCount_; }
    int CloseCount() const { return closeCount_; }

private:
    uint32_t tickCount_;
    ScriptPlayback script_;
    ScreenBuffer presented_{};
    uint32_t presentCount_ = 0;
    char16_t report_[ReportCapacity] = {};
    bool reportShown_ = false;
    bool open_ = false;
    int openCount_ = 0;
    int closeCount_ = 0;
};

}  // namespace zirk
