/*
 * Feeds each game frame its input and holds what the game shows until the page fetches it. Prepare
 * resets the state for a new game; then SampleKeys takes the script's next frame, or the keys and
 * controls gathered from page events, and records it unless paused. Present and ShowReport only
 * store their output.
 */
#include "platform/web/web_host.h"

#include <utility>

#include "host/report.h"
#include "host/running.h"
#include "script/text_output.h"

namespace zirk {

void WebHost::Prepare(uint32_t tickCount, std::vector<ScriptRun> script, bool scripted) {
    tickCount_ = tickCount;
    scripted_ = scripted;
    script_ = ScriptPlayback(std::move(script));
    keys_ = WebKeys{};
    pendingControls_.Clear();
    inputArrived_ = false;
    presented_ = ScreenBuffer{};
    changes_.Clear();
    // Compare finds only differences from the grid just reset, so cells equal to it would
    // otherwise keep the last game's picture.
    changes_.All();
    // What the game takes as TickSeed.
    record_.Begin(GameIdentity{tickCount, practice_});
    report_.clear();
    report_.reserve(4 * ReportCapacity);
    reportShown_ = false;
}

void WebHost::Open() {
    Keys[0] = 0;
    Keys[1] = 0;
    Running = 1;
}

void WebHost::Close() {}

uint32_t WebHost::GetTickCount() { return tickCount_; }

void WebHost::WaitForFrame() {}

void WebHost::SampleKeys() {
    Keys[0] = 0;
    Keys[1] = 0;
    Controls.Clear();
    if (scripted_) {
        const ScriptPlayback::Frame frame = script_.Next();
        Keys[0] = frame.Keys;
        if (frame.Escape) Controls.Add(ControlEvent::Escape);
    } else {
        Keys[0] = keys_.Sample();
        Controls = pendingControls_;
    }
    pendingControls_.Clear();
    inputArrived_ = false;
    // A paused frame runs nothing, so it is no frame of the record.
    if (!PausedAfter(Controls, Paused)) record_.AddFrame(Keys[0], Controls.Has(ControlEvent::Escape));
}

void WebHost::Present(const ScreenBuffer& screen) {
    // Must come before the copy, or nothing would differ.
    changes_.Compare(presented_, screen);
    presented_ = screen;
}

void WebHost::ShowReport(const char16_t* text) {
    report_.clear();
    AppendUtf8(report_, text);
    reportShown_ = true;
}

void WebHost::KeyDown(uint8_t bit) {
    // Set under a script too: in step mode a key event lets the next scripted frame run, though
    // its bit is dropped.
    inputArrived_ = true;
    if (!scripted_) keys_.Press(bit);
}

void WebHost::KeyUp(uint8_t bit) {
    inputArrived_ = true;
    if (!scripted_) keys_.Release(bit);
}

// Leaves inputArrived_ alone, so losing focus advances no frame in step mode.
void WebHost::FocusLost() { keys_.ReleaseAll(); }

void WebHost::ControlKey(ControlEvent event) {
    inputArrived_ = true;
    if (!scripted_) pendingControls_.Add(event);
}

}  // namespace zirk
