/*
 * Overwrites every cell of a screen with the background cell, erasing earlier drawing.
 */
#include "render/screen_buffer.h"

namespace zirk {

void ClearToBackground(ScreenBuffer& screen) {
    for (CharInfo& cell : screen.Cells) cell = BackgroundCell;
}

}  // namespace zirk
