#pragma once

#include "render/screen_buffer.h"

namespace zirk {

// What the keys do while the box is up, shown at its foot.
extern const char16_t PlayAgainKeys[];  // Enter or Space starts another game, Escape quits
extern const char16_t CloseKeys[];      // any of the three closes the box

// Draws the end-of-game report over the grid: a framed box in the middle with the caption
// in its top edge, the text with tabs expanded, and the keys line at its foot. Lines or
// columns that do not fit in the grid are cut off.
void DrawReportBox(ScreenBuffer& screen, const char16_t* caption, const char16_t* text, const char16_t* keys);

}  // namespace zirk
