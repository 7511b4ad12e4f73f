/*
 * Constant target tables of three ascending steps each, beside functions that take a player record
 * and leave it unchanged.
 */
#include "rules/medals.h"

#include "game/player_state.h"

namespace zirk {

const uint8_t SkillTarget[3] = {10, 20, 35};
const uint8_t ComboTarget[3] = {4, 5, 7};
const uint8_t RecoveryTarget[3] = {1, 2, 4};
// These ends are also entries 2, 6 and 9 of SectionEnd in rules/scoring.cpp.
const uint16_t RotateSectionEnd[3] = {300, 700, 999};

void CloseSections(PlayerState& player) { (void)player; }
void CloseSection(PlayerState& player) { (void)player; }
void UpdateSectionTimeMedal(PlayerState& player, uint32_t sectionFrames) { (void)player; (void)sectionFrames; }
void UpdateSkillMedal(PlayerState& player) { (void)player; }
void UpdateComboMedal(PlayerState& player) { (void)player; }
void UpdateAllClearMedal(PlayerState& player) { (void)player; }
void UpdateRecoveryMedal(PlayerState& player) { (void)player; }
void UpdateRotateMedal(PlayerState& player) { (void)player; }

}  // namespace zirk
