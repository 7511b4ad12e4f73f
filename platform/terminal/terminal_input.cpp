#include "platform/terminal/terminal_input.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

#include "host/running.h"
#include "platform/terminal/monotonic_clock.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/viewer_key_events.h"

namespace zirk {
namespace {

constexpr int MaxReadsPerPump = 16;  // a flood of input cannot stall the frame

}  // namespace

void TerminalInput::ReadAvailable(int64_t untilNs) {
    for (int i = 0; i < MaxReadsPerPump && !closed_ && MonotonicNs() < untilNs; ++i) {
        pollfd input = {STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 0) <= 0) break;
        Read(0);
    }
    decoder_.Advance(MonotonicMs(), *this);
}

void TerminalInput::Read(int timeoutMs) {
    if (decoder_.HasPending()) {
        const uint64_t now = MonotonicMs();
        const uint64_t deadline = decoder_.Deadline();
        const int untilDeadline = deadline > now ? static_cast<int>(deadline - now) : 0;
        if (timeoutMs < 0 || untilDeadline < timeoutMs) timeoutMs = untilDeadline;
    }
    pollfd fds[2] = {{closed_ ? -1 : STDIN_FILENO, POLLIN, 0}, {TerminalRecord.WakeRead, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) > 0) {
        if (fds[1].revents != 0) DrainWakePipe();
        if (fds[0].revents & POLLIN) {
            const ssize_t count = read(STDIN_FILENO, readBuffer_, sizeof readBuffer_);
            if (count > 0) {
                decoder_.Feed(readBuffer_, static_cast<size_t>(count), MonotonicMs(), *this);
            } else if (count == 0 ? (fds[0].revents & POLLHUP) != 0 : errno != EINTR && errno != EAGAIN) {
                // An empty read from a terminal still there is a ^D left from line mode
                // (typed while stopped by Ctrl+Z), not the terminal going away.
                InputClosed();
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            InputClosed();
        }
    }
    decoder_.Advance(MonotonicMs(), *this);
}

void TerminalInput::InputClosed() {
    closed_ = true;
    Running.store(0);
}

void TerminalInput::ReleaseAll() {
    held_.ReleaseAll();
    decoder_.Reset();
}

bool TerminalInput::TakeSuspendRequest() {
    const bool seen = suspendSeen_;
    suspendSeen_ = false;
    return seen;
}

bool TerminalInput::TakeFocusGained() {
    const bool seen = focusGained_;
    focusGained_ = false;
    return seen;
}

void TerminalInput::TakeControls(bool stepping, ControlEvents& controls) {
    const int handled = stepping && eventCount_ > 0 ? 1 : eventCount_;
    for (int i = 0; i < handled; ++i) {
        switch (events_[i].Key) {
            case TerminalKey::Escape: controls.Add(ControlEvent::Escape); break;
            case TerminalKey::F3: controls.Add(ControlEvent::StepFrames); break;
            case TerminalKey::F4: controls.Add(ControlEvent::RunFrames); break;
            default: break;
        }
    }
    for (int i = handled; i < eventCount_; ++i) events_[i - handled] = events_[i];
    eventCount_ -= handled;
}

void TerminalInput::AddViewerCommands(ViewerCommands& commands) const {
    for (int i = 0; i < eventCount_; ++i) {
        ViewerCommand command;
        if (ViewerCommandOf(events_[i], command)) commands.Add(command);
    }
}

void TerminalInput::OnKeyEvent(const KeyEvent& event) {
    if (detecting_) return;
    held_.Apply(event);
    const bool down = event.Action != KeyAction::Release;
    switch (event.Key) {
        case TerminalKey::Escape:
            escapeSeen_ = true;
            if (down && choice_ == ReportChoice::None) choice_ = ReportChoice::Close;
            break;
        case TerminalKey::Enter:
        case TerminalKey::Space:
            if (down && choice_ == ReportChoice::None) choice_ = ReportChoice::PlayAgain;
            break;
        case TerminalKey::Suspend: suspendSeen_ = true; break;
        case TerminalKey::FocusIn: focusGained_ = true; break;
        default: break;
    }
    if (eventCount_ < FrameEventLimit) events_[eventCount_++] = event;
}

}  // namespace zirk
