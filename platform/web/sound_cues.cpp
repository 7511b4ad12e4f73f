/*
 * Compares the player's record after each frame with the values remembered from the frame before,
 * and gathers what changed as cue bits until Take empties them. Begin must come before a game's
 * first AfterFrame, or that frame would be compared with stale values.
 */
#include "platform/web/sound_cues.h"

#include <bit>

namespace zirk {

void SoundCues::Begin(const PlayerState& player) {
    cues_ = 0;
    Remember(player);
}

void SoundCues::Remember(const PlayerState& player) {
    phase_ = player.Phase;
    clearedRows_ = player.ClearedRows;
    section_ = player.Section;
    grade_ = player.Grade;
    for (int medal = 0; medal < Medal::Count; ++medal) medals_[medal] = player.Medals[medal];
    gameOver_ = (player.StateFlags & StateFlags::GameOver) != 0;
}

void SoundCues::AfterFrame(const PlayerState& player) {
    if (player.Phase == GamePhase::Lock && phase_ != GamePhase::Lock) cues_ |= SoundCue::Lock;
    if (player.ClearedRows != 0 && clearedRows_ == 0) {
        const uint32_t rows = static_cast<uint32_t>(std::popcount(player.ClearedRows));
        // The old count is masked out first, so the latest clear's rows stand alone. Four rows add
        // 0x400; more than seven count as seven, the most three bits hold.
        cues_ = (cues_ & ~SoundCue::RowsMask) | SoundCue::Clear | ((rows < 7 ? rows : 7) << SoundCue::RowsShift);
    }
    if (player.Section > section_) cues_ |= SoundCue::SectionEnd;
    if (player.Grade > grade_) cues_ |= SoundCue::GradeUp;
    for (int medal = 0; medal < Medal::Count; ++medal) {
        if (player.Medals[medal] > medals_[medal]) cues_ |= SoundCue::MedalWon;
    }
    const bool gameOver = (player.StateFlags & StateFlags::GameOver) != 0;
    if (gameOver && !gameOver_) cues_ |= SoundCue::TopOut;
    Remember(player);
}

uint32_t SoundCues::Take() {
    const uint32_t cues = cues_;
    cues_ = 0;
    return cues;
}

}  // namespace zirk
