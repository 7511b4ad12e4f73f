/*
 * Plays a game without a console: each SampleKeys takes one frame from the script, while Present
 * and ShowReport keep copies for the accessors to return.
 */
#include "platform/headless/headless_host.h"

#include <utility>

#include "host/running.h"

namespace zirk {

HeadlessHost::HeadlessHost(uint32_t tickCount, std::vector<ScriptRun> script)
    : tickCount_(tickCount), script_(std::move(script)) {}

void HeadlessHost::Open() {
    Keys[0] = 0;
    Keys[1] = 0;
    open_ = true;
    Running = 1;
}

void HeadlessHost::Close() {
    // A repeated Close, or one without Open, is not counted.
    if (!open_) return;
    open_ = false;
    ++closeCount_;
}

uint32_t HeadlessHost::GetTickCount() { return tickCount_; }

void HeadlessHost::WaitForFrame() {}

void HeadlessHost::SampleKeys() {
    const ScriptPlayback::Frame frame = script_.Next();
    Keys[0] = frame.Keys;
    Keys[1] = 0;
    Controls.Clear();
    if (frame.Escape) Controls.Add(ControlEvent::Escape);
    ++framesSampled_;
    // The hook runs last, so its changes to Keys or Controls are not overwritten by the script's.
    if (hook_ != nullptr) hook_(hookContext_, *this, framesSampled_);
}

void HeadlessHost::Present(const ScreenBuffer& screen) {
    presented_ = screen;
    ++presentCount_;
}

void HeadlessHost::ShowReport(const char16_t* text) {
    size_t length = 0;
    // Stops one unit short of the capacity to leave room for the terminator; longer text is cut.
    while (length < ReportCapacity - 1 && text[length] != 0) {
        report_[length] = text[length];
        ++length;
    }
    report_[length] = 0;
    reportShown_ = true;
}

}  // namespace zirk
