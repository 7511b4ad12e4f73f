#pragma once
#include <cstddef>
#include <cstdint>

#include "host/side_panel.h"
#include "results/best_results.h"
#include "results/pace.h"

namespace zirk {

// The panel's rows for the bests, below and between the rows the game's values use.
namespace BestsRow {
constexpr int BestTime = PanelRow::TimeLabel + 2;    // "best", then the best time to 999
constexpr int BestGrade = PanelRow::GradeLabel + 2;  // "best", then the best grade
constexpr int SplitLabel = PanelRow::SectionLabel + SectionCount + 2;  // "VS BEST", then a row per section
}  // namespace BestsRow
static_assert(BestsRow::SplitLabel + SectionCount < PanelRows);

namespace SplitColour {
constexpr uint16_t Ahead = 0x0A;   // green: ahead of the best game
constexpr uint16_t Behind = 0x0C;  // red: behind it, or level with it
}  // namespace SplitColour

// "-1.23" or "+0.87": seconds and hundredths, zero-terminated; a gap past 999.99 seconds
// shows as 999.99.
constexpr int SplitTextCapacity = 8;
size_t FormatSplit(int32_t frames, char16_t (&text)[SplitTextCapacity]);

// Writes the bests into a composed panel: the best time and grade under the current ones,
// and each section's pace against the best game (own: this game's clock at each level it
// reached; best: the best game's). Reads only; no allocation, so it may run every frame.
void ComposeBests(const PlayerState& player, const PersonalBests& bests, const LevelClocks& own,
                  const LevelClocks& best, SidePanel& panel);

}  // namespace zirk
