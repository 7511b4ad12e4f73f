// Any bytes into the terminal key decoder, whole and cut into pieces: no crash, every event
// a valid one in time order, and cutting the bytes into reads changes nothing.
//
// Input: one control byte (bit 0: key releases reported; the rest seeds the cuts), then
// the terminal's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// Keeps the events and checks each against the time of the call that produced it.
class CheckingSink final : public zirk::KeyEventSink {
public:
    void OnKeyEvent(const zirk::KeyEvent& event) override {
        Require(static_cast<uint8_t>(event.Key) <= static_cast<uint8_t>(zirk::LastTerminalKey));
        Require(static_cast<uint8_t>(event.Action) <= static_cast<uint8_t>(zirk::KeyAction::Release));
        Require(event.TimeMs <= CallTimeMs);
        Require(events.empty() || events.back().TimeMs <= event.TimeMs);
        Require(!event.ReportsRelease || ReleasesReported);
        events.push_back(event);
    }

    uint64_t CallTimeMs = 0;
    bool ReleasesReported = false;
    std::vector<zirk::KeyEvent> events;
};

bool SameEvents(const std::vector<zirk::KeyEvent>& a, const std::vector<zirk::KeyEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].Key != b[i].Key || a[i].Action != b[i].Action ||
            a[i].ReportsRelease != b[i].ReportsRelease || a[i].TimeMs != b[i].TimeMs) {
            return false;
        }
    }
    return true;
}

bool SameReplies(const zirk::TerminalReplies& a, const zirk::TerminalReplies& b) {
    return a.KittyFlagsSeen == b.KittyFlagsSeen && a.KittyBeforeAttributes == b.KittyBeforeAttributes &&
           a.DeviceAttributesSeen == b.DeviceAttributesSeen && a.SynchronizedOutput == b.SynchronizedOutput;
}

struct Cuts {
    uint32_t state;
    uint32_t Next(uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    }
};

constexpr uint64_t StartMs = 1000;

void Feed(zirk::KeyDecoder& decoder, CheckingSink& sink, const uint8_t* bytes, size_t count, uint64_t timeMs) {
    sink.CallTimeMs = timeMs;
    decoder.Feed(bytes, count, timeMs, sink);
}

void Settle(zirk::KeyDecoder& decoder, CheckingSink& sink, uint64_t timeMs) {
    sink.CallTimeMs = timeMs;
    decoder.Advance(timeMs, sink);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool releases = (data[0] & 1) != 0;
    const uint8_t* bytes = data + 1;
    const size_t count = size - 1;
    const uint64_t settledMs = StartMs + zirk::KeyDecoder::LoneEscapeMs;

    // All at once.
    zirk::KeyDecoder whole;
    whole.SetReleasesReported(releases);
    CheckingSink wholeEvents;
    wholeEvents.ReleasesReported = releases;
    Feed(whole, wholeEvents, bytes, count, StartMs);
    Settle(whole, wholeEvents, settledMs);
    Require(!whole.HasPending());

    // The same moment, cut into reads of 0 to 7 bytes.
    zirk::KeyDecoder pieces;
    pieces.SetReleasesReported(releases);
    CheckingSink pieceEvents;
    pieceEvents.ReleasesReported = releases;
    Cuts cuts{data[0]};
    for (size_t at = 0; at < count;) {
        size_t length = cuts.Next(8);
        if (length > count - at) length = count - at;
        Feed(pieces, pieceEvents, bytes + at, length, StartMs);
        at += length;
    }
    Settle(pieces, pieceEvents, settledMs);
    Require(SameEvents(wholeEvents.events, pieceEvents.events));
    Require(SameReplies(whole.Replies(), pieces.Replies()));

    // Reads spread over time, with settling in between: only the rules on each event.
    zirk::KeyDecoder spread;
    spread.SetReleasesReported(releases);
    CheckingSink spreadEvents;
    spreadEvents.ReleasesReported = releases;
    uint64_t nowMs = StartMs;
    for (size_t at = 0; at < count;) {
        size_t length = 1 + cuts.Next(6);
        if (length > count - at) length = count - at;
        Feed(spread, spreadEvents, bytes + at, length, nowMs);
        at += length;
        nowMs += cuts.Next(80);
        if (cuts.Next(3) == 0) Settle(spread, spreadEvents, nowMs);
        if (spread.HasPending()) Require(spread.Deadline() <= nowMs + zirk::KeyDecoder::LoneEscapeMs);
    }
    Settle(spread, spreadEvents, nowMs + zirk::KeyDecoder::LoneEscapeMs);
    Require(!spread.HasPending());
    return 0;
}
