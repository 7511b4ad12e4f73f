#pragma once
#include <cstddef>
#include <cstdint>

#include "host/side_panel.h"
#include "results/best_results.h"

namespace zirk {

// The panel's rows for the bests, below and between the rows the game's values use.
namespace BestsRow {
constexpr int BestTime = PanelRow::TimeLabel + 2;    // "best", then the best time to 999
constexpr int BestGrade = PanelRow::GradeLabel + 2;  // "best", then the best grade
constexpr int SplitLabel = PanelRow::SectionLabel + SectionCount + 2;  // "VS BEST", then a row per section
}  // namespace BestsRow
static_assert(BestsRow::SplitLabel + SectionCount < PanelRows);

namespace SplitColour {
constexpr uint16_t Ahead = 0x0A;   // green: faster than the best
constexpr uint16_t Behind = 0x0C;  // red: slower than the best, or level with it
}  // namespace SplitColour

// A section's time against its best, in frames (negative: ahead): a closed section its
// time, the one under way the time it has run so far. False where there is nothing to
// compare: a later section, or one without a best.
bool SectionSplit(const PlayerState& player, const PersonalBests& bests, int section, int32_t& frames);

// "-1.23" or "+0.87": seconds and hundredths, zero-terminated; a gap past 999.99 seconds
// shows as 999.99.
constexpr int SplitTextCapacity = 8;
size_t FormatSplit(int32_t frames, char16_t (&text)[SplitTextCapacity]);

// Writes the bests into a composed panel: the best time and grade under the current ones,
// and each section's split. Reads only; no allocation, so it may run every frame.
void ComposeBests(const PlayerState& player, const PersonalBests& bests, SidePanel& panel);

}  // namespace zirk
