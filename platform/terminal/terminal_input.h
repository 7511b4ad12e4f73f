#pragma once
#include <cstddef>
#include <cstdint>

#include "host/control_events.h"
#include "platform/terminal/held_keys.h"
#include "platform/terminal/key_decoder.h"
#include "viewer/replay_viewer.h"

namespace zirk {

// What the player chose in the report box: the first Escape, Enter or Space pressed.
enum class ReportChoice : uint8_t { None, Close, PlayAgain };

// Reads standard input: the bytes through the decoder into key events, the held game keys,
// and the events a frame looks at; wakes on the signals' pipe.
class TerminalInput final : private KeyEventSink {
public:
    // Reads what has arrived, waiting up to timeoutMs (-1: until something happens).
    void Read(int timeoutMs);
    // The same, waiting at most until the clock reaches deadlineNs (-1: no deadline): asleep
    // until a byte, a wake or the deadline, to the nanosecond.
    void ReadUntil(int64_t deadlineNs);
    // Reads what has already arrived, without waiting, until the clock reaches untilNs: a
    // flood of input cannot make the frame late.
    void ReadAvailable(int64_t untilNs);

    const TerminalReplies& Replies() const { return decoder_.Replies(); }
    void SetReleasesReported(bool reported) { decoder_.SetReleasesReported(reported); }
    // Every key up and the decoder empty, as after a stop.
    void ReleaseAll();
    uint8_t SampleHeld(uint64_t nowMs) { return held_.Sample(nowMs); }
    // No sample would change before more input comes (HeldKeys::Settled), and no event or
    // half-read sequence waits: nothing for a frame to do until the next byte or wake.
    bool Idle(uint64_t nowMs, bool sampled) const {
        return eventCount_ == 0 && !decoder_.HasPending() && (!sampled || held_.Settled(nowMs));
    }
    // The keys the held keys count by (zirk.conf); the defaults until set.
    void SetKeyBindings(const KeyBindings& bindings) { held_ = HeldKeys(bindings); }
    // True once after a sample that showed a pause key's press.
    bool TakePausePress() { return held_.TakePausePress(); }

    // The terminal has gone: as when the console is closed.
    bool Closed() const { return closed_; }

    bool TakeSuspendRequest();
    bool TakeFocusGained();
    bool EscapeSeen() const { return escapeSeen_; }
    void ForgetEscape() { escapeSeen_ = false; }
    ReportChoice Choice() const { return choice_; }
    void ForgetChoice() { choice_ = ReportChoice::None; }

    bool HasEvents() const { return eventCount_ > 0; }
    void DropEvents() { eventCount_ = 0; }
    // Adds the waiting events' Escape, F3 and F4 to controls and drops them; stepping, only
    // the first, since each event is a frame of its own.
    void TakeControls(bool stepping, ControlEvents& controls);
    // Adds the waiting events' viewer commands, in order; called before TakeControls drops them.
    void AddViewerCommands(ViewerCommands& commands) const;

private:
    static constexpr int FrameEventLimit = 8;  // events looked at per frame; the rest are dropped
    static constexpr size_t ReadChunk = 4096;

    void OnKeyEvent(const KeyEvent& event) override;
    void InputClosed();

    KeyDecoder decoder_;
    HeldKeys held_;
    bool closed_ = false;
    // Set by the key events, taken by the host.
    bool escapeSeen_ = false;
    bool suspendSeen_ = false;
    bool focusGained_ = false;
    ReportChoice choice_ = ReportChoice::None;
    KeyEvent events_[FrameEventLimit] = {};
    int eventCount_ = 0;
    uint8_t readBuffer_[ReadChunk] = {};
};

}  // namespace zirk
