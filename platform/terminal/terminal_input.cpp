/*
 * Bytes from standard input go into the decoder, which reports key events back to OnKeyEvent on
 * this same object. There they update the held keys, the flags and a short queue, which the host
 * then takes from; the queue's viewer commands must be read before TakeControls drops the events.
 * Once the input has closed, Running is 0 and standard input is no longer polled, but the wake
 * pipe still is.
 */
#include "platform/terminal/terminal_input.h"

#include <cerrno>
#include <ctime>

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
        // The wake pipe is not polled here: a wake byte on its own stays in it and ends the next
        // ReadUntil at once.
        pollfd input = {STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 0) <= 0) break;
        Read(0);
    }
    decoder_.Advance(MonotonicMs(), *this);
}

void TerminalInput::Read(int timeoutMs) {
    ReadUntil(timeoutMs < 0 ? -1 : MonotonicNs() + static_cast<int64_t>(timeoutMs) * NanosecondsPerMillisecond);
}

void TerminalInput::ReadUntil(int64_t deadlineNs) {
    if (decoder_.HasPending()) {
        // A half-read sequence is settled by time, so the wait may not outlast the decoder's
        // deadline. With the caller's deadline 50 ms away and the decoder's 20 ms away, the wait
        // is 20 ms; with no deadline at all it is also 20 ms.
        const auto settleNs = static_cast<int64_t>(decoder_.Deadline()) * NanosecondsPerMillisecond;
        if (deadlineNs < 0 || settleNs < deadlineNs) deadlineNs = settleNs;
    }
    timespec timeout = {};
    if (deadlineNs >= 0) {
        const int64_t left = deadlineNs - MonotonicNs();
        // A deadline already past leaves the timeout zero, so ppoll looks once without waiting; a
        // negative time would make it fail.
        if (left > 0) {
            timeout.tv_sec = static_cast<time_t>(left / NanosecondsPerSecond);
            timeout.tv_nsec = static_cast<long>(left % NanosecondsPerSecond);
        }
    }
    // ppoll skips a negative descriptor. Without this, a terminal that has hung up would be ready
    // every time and no wait would sleep.
    pollfd fds[2] = {{closed_ ? -1 : STDIN_FILENO, POLLIN, 0}, {TerminalRecord.WakeRead, POLLIN, 0}};
    if (ppoll(fds, 2, deadlineNs < 0 ? nullptr : &timeout, nullptr) > 0) {
        if (fds[1].revents != 0) DrainWakePipe();
        // Looked at before the hang-up flags, so bytes that arrived together with a hang-up are
        // still read.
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
    // When stepping with three events waiting, one is handled and the other two move to the front,
    // in order, for later frames.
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
    // Comes before the queue's limit below, so an event that finds the queue full still presses or
    // releases its held key.
    held_.Apply(event);
    const bool down = event.Action != KeyAction::Release;
    switch (event.Key) {
        case TerminalKey::Escape:
            escapeSeen_ = true;
            // The first press stands until ForgetChoice: Enter and then Escape stays PlayAgain.
            // Releases do not count, so letting go of a key held since before the report chooses
            // nothing.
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
