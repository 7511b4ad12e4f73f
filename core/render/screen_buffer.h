#pragma once
#include <cstdint>

#include "state/screen_cells.h"

namespace zirk {

constexpr CharInfo BackgroundCell = {0x2591, 0x0003};  // light shade, cyan on black

void ClearToBackground(ScreenBuffer& screen);

}  // namespace zirk
