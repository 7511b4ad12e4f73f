#include "platform/web/page_record.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace zirk {
namespace {

// Room for the pending run to be written out and a new one to be formatted after it.
constexpr size_t RoomForTwoRuns = 2 * KeyRecord::TailCapacity;
// A cut leaves at least one chunk in the stored text, and with it the whole seed line.
static_assert(PageRecord::Capacity > KeyRecord::BufferCapacity + RoomForTwoRuns,
              "PageRecord::Capacity must hold a KeyRecord buffer and two runs, so a cut keeps the seed line");

}  // namespace

void PageRecord::Begin(const GameIdentity& identity) {
    identity_ = identity;
    start_ = FrontRoom;
    length_ = 0;
    frames_ = 0;
    cut_ = false;
    record_.emplace(&PageRecord::Store, this);
    record_->Begin(identity);
}

void PageRecord::AddFrame(uint8_t keys, bool escape) {
    if (!record_ || cut_) return;
    if (length_ + record_->UnwrittenLength() + RoomForTwoRuns > Capacity) {
        MarkCut();
        return;
    }
    record_->AddFrame(keys, escape);
    ++frames_;
}

const char* PageRecord::Script() {
    if (!record_) return "";
    // The text still in the KeyRecord goes where its next chunk would be stored.
    char* end = text_ + FrontRoom + length_;
    const size_t unwritten = record_->UnwrittenLength();
    std::memcpy(end, record_->Unwritten(), unwritten);
    end += unwritten;
    char tail[KeyRecord::TailCapacity];
    const size_t tailLength = record_->FormatTail(tail);
    std::memcpy(end, tail, tailLength);
    end[tailLength] = '\0';
    return text_ + start_;
}

bool PageRecord::Store(void* context, const char* bytes, size_t count) {
    auto* page = static_cast<PageRecord*>(context);
    if (page->length_ + count > Capacity) return false;
    std::memcpy(page->text_ + FrontRoom + page->length_, bytes, count);
    page->length_ += count;
    return true;
}

void PageRecord::MarkCut() {
    cut_ = true;
    constexpr char Before[] = "\n# cut short after ";
    constexpr char After[] = " frames";
    char note[CutNoteRoom];
    char* at = std::copy(Before, Before + sizeof Before - 1, note);
    at = std::to_chars(at, note + CutNoteRoom, frames_).ptr;
    at = std::copy(After, After + sizeof After - 1, at);
    const size_t noteLength = static_cast<size_t>(at - note);
    // The seed line moves back by the note's length, and the note fills the gap before its
    // line break.
    const char* seedLine = text_ + start_;
    const size_t seedLength = SeedLineLength();
    start_ -= noteLength;
    std::memmove(text_ + start_, seedLine, seedLength);
    std::memcpy(text_ + start_ + seedLength, note, noteLength);
}

size_t PageRecord::SeedLineLength() const {
    // KeyRecord::Begin hands the seed line over at once: it is always stored whole.
    const char* seedLine = text_ + start_;
    const auto* lineBreak = static_cast<const char*>(std::memchr(seedLine, '\n', FrontRoom + length_ - start_));
    return static_cast<size_t>(lineBreak - seedLine);
}

void PageRecord::MarkStepped() {
    if (!record_ || identity_.Stepped) return;
    identity_.Stepped = true;
    char line[SeedLineCapacity];
    const size_t length = FormatSeedLine(identity_, line);
    // Longer by ", stepped" or " stepped" at most (SteppedRoom), back into the room before it.
    start_ -= length - SeedLineLength();
    std::memcpy(text_ + start_, line, length);
}

}  // namespace zirk
