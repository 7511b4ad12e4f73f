#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/console_host.h"
#include "host/control_events.h"
#include "host/practice.h"
#include "script/key_script.h"
#include "script/script_playback.h"
#include "platform/web/cell_changes.h"
#include "platform/web/page_record.h"
#include "platform/web/web_keys.h"
#include "render/screen_buffer.h"

namespace zirk {

// The console of the web page. The page's animation callback paces the frames, so the
// frame wait returns at once; keys come from the browser's key events or from a key
// script; the grid and the report are kept for the page to draw and show.
class WebHost final : public ConsoleHost {
public:
    // An empty script means the keyboard plays.
    void Prepare(uint32_t tickCount, std::vector<ScriptRun> script, bool scripted);
    // The practice settings of the games prepared from now on.
    void SetPractice(const PracticeSettings& practice) { practice_ = practice; }
    PracticeSettings Practice() const override { return practice_; }

    void Open() override;
    void Close() override;
    uint32_t GetTickCount() override;
    void WaitForFrame() override;
    void SampleKeys() override;
    void Present(const ScreenBuffer& screen) override;
    void ShowReport(const char16_t* text) override;
    // A game ended by Escape keeps its report too, as the terminal's does.
    void KeepReport(const char16_t* text) override { ShowReport(text); }

    // From the page's key events; ignored while a script plays.
    void KeyDown(uint8_t bit);
    void KeyUp(uint8_t bit);
    void FocusLost();
    void ControlKey(ControlEvent event);
    // While frames advance only on input (F3), whether an event has come since the last frame.
    bool InputArrived() const { return inputArrived_; }

    const ScreenBuffer& Presented() const { return presented_; }
    // The cells presented differently since the page last drew.
    CellChanges& Changes() { return changes_; }
    // The report as UTF-8, or null before one is shown.
    const char* ReportText() const { return reportShown_ ? report_.c_str() : nullptr; }
    // The game so far as a key script for zirk-sim; valid until the next frame or call.
    const char* RecordScript() { return record_.Script(); }
    // A frame of the game was played in step mode: its record says so.
    void MarkStepped() { record_.MarkStepped(); }

private:
    uint32_t tickCount_ = 0;
    bool scripted_ = false;
    PracticeSettings practice_;
    ScriptPlayback script_;

    WebKeys keys_;
    ControlEvents pendingControls_;  // the page's control keys since the last frame
    bool inputArrived_ = false;

    ScreenBuffer presented_{};
    CellChanges changes_;
    PageRecord record_;
    std::string report_;
    bool reportShown_ = false;
};

}  // namespace zirk
