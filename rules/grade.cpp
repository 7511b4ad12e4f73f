/*
 * Three zero-filled constant tables, and three functions that take a player record and leave it as
 * it was.
 */
#include "rules/grade.h"

#include "game/player_state.h"

namespace zirk {

const GradeRow GradeTable[51] = {};
const uint8_t ComboTable[10][4] = {};
const uint8_t GradeThreshold[17] = {};

void AwardGradePoints(PlayerState& player, int n) { (void)player; (void)n; }
void DecayGradePoints(PlayerState& player) { (void)player; }
void UpdateGrade(PlayerState& player) { (void)player; }

}  // namespace zirk
