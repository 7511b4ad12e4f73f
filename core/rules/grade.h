#pragma once
#include <cstdint>

namespace zirk {

struct PlayerState;

struct GradeRow {
    uint8_t Points[4];     // for 1, 2, 3 and 4 rows
    uint8_t DecayInterval; // frames per lost point
};
extern const GradeRow GradeTable[51];      // by internal grade, 50 for anything higher
extern const uint8_t ComboTable[10][4];    // tenths, by ChainCount and rows
extern const uint8_t GradeThreshold[17];

void AwardGradePoints(PlayerState& player, int n);
void DecayGradePoints(PlayerState& player);
void UpdateGrade(PlayerState& player);

}  // namespace zirk
