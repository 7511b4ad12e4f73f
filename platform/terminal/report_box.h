#pragma once

#include "render/screen_buffer.h"

namespace zirk {

// Draws the end-of-game report over the grid: a framed box in the middle with the caption
// in its top edge, the text with tabs expanded, and an OK button. Lines or columns that do
// not fit in the grid are cut off.
void DrawReportBox(ScreenBuffer& screen, const char16_t* caption, const char16_t* text);

}  // namespace zirk
