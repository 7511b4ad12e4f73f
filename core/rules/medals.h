/*
 * Gives the section and medal rules their entry points and limits; ScoreClear calls CloseSections
 * only for a clear of at least one row, after raising Level and before capping it at LevelCap.
 */
#pragma once
#include <cstdint>

#include "state/player_state.h"
#include "state/table_checks.h"

namespace zirk {

// Levels at which the three rotation sections end; the last with the game.
inline constexpr uint16_t RotateSectionEnd[] = {
    300,
    700,
    LevelCap,
};
constexpr uint8_t RotateSectionCount = CountOf(RotateSectionEnd);
static_assert(RotateSectionCount == GoldMedal && StrictlyRising(RotateSectionEnd),
              "RotateSectionEnd needs one section end per medal up to gold, strictly rising");

// 90 seconds of 60 frames: 90 * 60 = 5400, in the unit ClockFrames returns.
constexpr uint32_t SectionTarget = 5400;  // 1:30:00 in frames

void CloseSections(PlayerState& player);
void CloseSection(PlayerState& player);
void UpdateSectionTimeMedal(PlayerState& player, uint32_t sectionFrames);
void UpdateSkillMedal(PlayerState& player);
void UpdateComboMedal(PlayerState& player);
void UpdateAllClearMedal(PlayerState& player);
void UpdateRecoveryMedal(PlayerState& player);
void UpdateRotateMedal(PlayerState& player);

}  // namespace zirk
