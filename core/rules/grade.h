/*
 * Grade points from clears, their decay, and the Grade they raise.
 */
#pragma once
#include <cstdint>

namespace zirk {

struct PlayerState;

void AwardGradePoints(PlayerState& player, int n);
void DecayGradePoints(PlayerState& player);
void UpdateGrade(PlayerState& player);

}  // namespace zirk
