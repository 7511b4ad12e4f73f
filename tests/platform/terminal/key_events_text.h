#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace zirk {

// Collects decoded events; Text() lists them as "Left+ Left- A~ ..." (press, release,
// repeat) so that a whole stream compares in one line.
class EventLog : public KeyEventSink {
public:
    void OnKeyEvent(const KeyEvent& event) override { events.push_back(event); }
    std::string Text() const;
    std::vector<KeyEvent> events;
};

// Feeds every read whole, or byte by byte, each byte at the read's time.
enum class Split { Whole, ByteByByte };
inline void PrintTo(Split split, std::ostream* out) { *out << (split == Split::Whole ? "whole" : "byte by byte"); }
void FeedRead(KeyDecoder& decoder, const std::string& bytes, uint64_t timeMs, Split split, KeyEventSink& sink);

}  // namespace zirk
