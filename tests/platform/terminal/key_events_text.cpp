/*
 * Turns decoded key events into one comparable line of text and feeds captured bytes to a decoder,
 * either whole or one byte at a time.
 */
#include "key_events_text.h"

namespace zirk {
namespace {

// Indexed by the number behind KeyEvent::Key, so the order must match that enum.
const char* const KeyNames[] = {"A",  "S",  "D",     "Left",  "Right",   "Up",      "Down",    "Esc",
                                "F3", "F4", "Enter", "Space", "Suspend", "FocusIn", "FocusOut", "Other",
                                "Home", "End", ".", ",", "V", "1", "2", "3", "4", "5"};
// Press, repeat, release, in the order of the action's numbers.
const char ActionMarks[] = {'+', '~', '-'};

}  // namespace

std::string EventLog::Text() const {
    std::string text;
    for (const KeyEvent& event : events) {
        if (!text.empty()) text += ' ';
        text += KeyNames[static_cast<int>(event.Key)];
        text += ActionMarks[static_cast<int>(event.Action)];
    }
    return text;
}

void FeedRead(KeyDecoder& decoder, const std::string& bytes, uint64_t timeMs, Split split, KeyEventSink& sink) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (split == Split::Whole) {
        decoder.Feed(data, bytes.size(), timeMs, sink);
        return;
    }
    for (size_t i = 0; i < bytes.size(); ++i) decoder.Feed(data + i, 1, timeMs, sink);
}

}  // namespace zirk
