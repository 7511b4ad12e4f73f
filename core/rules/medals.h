#pragma once
#include <cstdint>

namespace zirk {

struct PlayerState;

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
