#pragma once

#include "render/screen_buffer.h"

namespace zirk {

// The report box's tab stops: ten columns apart, so that every value of the report starts at
// column 20, past the longest name ("Medal SectionTime:"), as the page's dialog shows it
// (tab-size 10). The report's text keeps its tabs: printed at the end it is the very text
// zirk-sim --dump report gives.
constexpr int ReportTabWidth = 10;

// What the keys do while the box is up, shown at its foot.
extern const char16_t PlayAgainKeys[];  // Enter or Space starts another game, Escape quits
extern const char16_t CloseKeys[];      // any of the three closes the box

// Draws the end-of-game report over the grid: a framed box in the middle with the caption
// in its top edge, the text with tabs expanded, and the keys line at its foot. Lines or
// columns that do not fit in the grid are cut off.
void DrawReportBox(ScreenBuffer& screen, const char16_t* caption, const char16_t* text, const char16_t* keys);

}  // namespace zirk
