#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/terminal/key_event.h"

namespace zirk {

// What the terminal answered to the start-up queries.
struct TerminalReplies {
    bool KittyFlagsSeen = false;          // "CSI ? flags u"
    bool KittyBeforeAttributes = false;   // ... and it came before the attributes reply
    bool DeviceAttributesSeen = false;    // "CSI ? ... c"
    bool SynchronizedOutput = false;      // "CSI ? 2026 ; 1|2 $ y"
};

// Turns terminal input bytes into key events. Pure: the caller passes the time each
// byte arrived; nothing here reads a clock or a file. Copes with any byte sequence,
// and with sequences split over any number of reads.
class KeyDecoder {
public:
    // An Escape byte followed by nothing for this long is the Escape key itself.
    static constexpr uint64_t LoneEscapeMs = 50;

    // Set once the kitty protocol is on: keys sent as CSI sequences will be released.
    void SetReleasesReported(bool reported) { releasesReported_ = reported; }

    // Decodes bytes that arrived at timeMs. First settles a pending Escape that has
    // timed out by then.
    void Feed(const uint8_t* bytes, size_t count, uint64_t timeMs, KeyEventSink& sink);
    // Settles a pending Escape (or drops a cut-off sequence) once nowMs is past its time.
    void Advance(uint64_t nowMs, KeyEventSink& sink);
    // True while bytes wait for more; Deadline is then when Advance will settle them.
    bool HasPending() const { return state_ != State::Ground; }
    uint64_t Deadline() const { return pendingSinceMs_ + LoneEscapeMs; }
    // Forgets a partly received sequence.
    void Reset() { state_ = State::Ground; }

    const TerminalReplies& Replies() const { return replies_; }

private:
    enum class State : uint8_t { Ground, Escape, Csi, Ss3, LinuxFunction };
    static constexpr size_t MaxSequenceBytes = 32;

    void Ground(uint8_t byte, uint64_t timeMs, KeyEventSink& sink);
    void DispatchCsi(uint8_t finalByte, uint64_t timeMs, KeyEventSink& sink);
    void Emit(TerminalKey key, KeyAction action, bool reportsRelease, uint64_t timeMs, KeyEventSink& sink,
              KeyId code = NoKey);

    State state_ = State::Ground;
    uint64_t pendingSinceMs_ = 0;
    uint8_t sequence_[MaxSequenceBytes] = {};
    size_t sequenceLength_ = 0;
    bool sequenceTooLong_ = false;
    bool releasesReported_ = false;
    TerminalReplies replies_;
};

}  // namespace zirk
