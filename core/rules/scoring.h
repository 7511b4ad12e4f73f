#pragma once
#include <cstdint>

namespace zirk {

struct PlayerState;

// Level at which each of the ten sections ends.
extern const uint16_t SectionEnd[10];

// Scores one lock of n full rows (0..4): level, combo, grade, sections; returns the points.
uint32_t ScoreClear(PlayerState& player, int n);
// The per-piece level step at the end of an entry delay; never crosses a section end.
void AdvanceLevel(PlayerState& player);

}  // namespace zirk
