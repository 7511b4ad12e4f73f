#pragma once
#include <cstdint>

#include "state/player_state.h"

namespace zirk {

// What the page's sounds are made of, read from a player's record after each frame, never
// inside the game: the bits of SoundCues, and the rows of the last clear in bits 8 to 10.
namespace SoundCue {
constexpr uint32_t Lock = 0x01;
constexpr uint32_t Clear = 0x02;
constexpr uint32_t SectionEnd = 0x04;
constexpr uint32_t GradeUp = 0x08;
constexpr uint32_t MedalWon = 0x10;
constexpr uint32_t TopOut = 0x20;
constexpr int RowsShift = 8;
constexpr uint32_t RowsMask = 0x7u << RowsShift;
}  // namespace SoundCue

// The cues of the frames since the last Take, from what changed in the record between
// frames. The page runs up to a few frames between two looks.
class SoundCues {
public:
    // A new game: nothing has changed yet.
    void Begin(const PlayerState& player);
    // After each frame.
    void AfterFrame(const PlayerState& player);
    uint32_t Take();

private:
    void Remember(const PlayerState& player);

    uint32_t cues_ = 0;
    uint8_t phase_ = 0;
    uint32_t clearedRows_ = 0;
    uint16_t section_ = 0;
    uint16_t grade_ = 0;
    uint8_t medals_[Medal::Count] = {};
    bool gameOver_ = false;
};

}  // namespace zirk
