#pragma once
#include <cstdint>

#include "state/player_state.h"
#include "state/table_checks.h"

namespace zirk {

// Level at which each of the ten sections ends.
inline constexpr uint16_t SectionEnd[] = {
    100,
    200,
    300,
    400,
    500,
    600,
    700,
    800,
    900,
    LevelCap,
};
static_assert(CountOf(SectionEnd) == SectionCount, "SectionEnd needs one end level per section");

// Every SectionLevels levels, but the last section ends at LevelCap.
constexpr bool SectionEndsEvenlySpaced() {
    for (uint16_t s = 0; s + 1 < SectionCount; ++s) {
        if (SectionEnd[s] != (s + 1) * SectionLevels) return false;
    }
    return SectionEnd[SectionCount - 1] == LevelCap && LevelCap < SectionCount * SectionLevels;
}
static_assert(SectionEndsEvenlySpaced(),
              "every section but the last ends SectionLevels after the one before; the last at LevelCap");

// Scores one lock of n full rows (0..4): level, combo, grade, sections; returns the points.
uint32_t ScoreClear(PlayerState& player, int n);
// The per-piece level step at the end of an entry delay; never crosses a section end.
void AdvanceLevel(PlayerState& player);

}  // namespace zirk
