#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "host/key_record.h"
#include "host/game_identity.h"

namespace zirk {

// The game being played as the key script KeyRecord writes, kept in fixed memory so that
// the page can have the record of the game so far at any frame.
class PageRecord {
public:
    // The most script text kept; a game that would need more is cut short.
    static constexpr size_t Capacity = size_t{1} << 19;

    PageRecord() = default;
    // The KeyRecord's sink points at this object.
    PageRecord(const PageRecord&) = delete;
    PageRecord& operator=(const PageRecord&) = delete;

    // Starts the record of a new game, dropping the last one.
    void Begin(const GameIdentity& identity);
    // One frame's sampled key bits, and whether an Escape event came in it. Once the text
    // is about to run out of room the record is cut there and says so in its seed line.
    void AddFrame(uint8_t keys, bool escape);
    uint32_t FrameCount() const { return frames_; }
    // A frame of the game was played in step mode: the seed line names it from now on
    // ("# seed N, stepped"), the frames as they are. Once a game; no allocation.
    void MarkStepped();
    // The record so far, zero-terminated, with its final line break; valid until the next
    // call of any of these.
    const char* Script();

private:
    static bool Store(void* context, const char* bytes, size_t count);
    void MarkCut();
    size_t SeedLineLength() const;

    // "\n# cut short after 4294967295 frames": a comment line of its own after the seed line,
    // so that the seed line's words stay the last of it; the seed line moves back into this
    // room when cut, and by ", stepped" more when marked.
    static constexpr size_t CutNoteRoom = 36;
    static constexpr size_t SteppedRoom = 9;
    static constexpr size_t FrontRoom = CutNoteRoom + SteppedRoom;

    std::optional<KeyRecord> record_;
    GameIdentity identity_;
    char text_[FrontRoom + Capacity] = {};
    size_t start_ = FrontRoom;  // where the script begins in text_
    size_t length_ = 0;         // bytes the sink has stored after FrontRoom
    uint32_t frames_ = 0;
    bool cut_ = false;
};

}  // namespace zirk
