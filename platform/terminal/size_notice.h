#pragma once
#include <cstdint>

#include "render/screen_buffer.h"

namespace zirk {

class OutputBuffer;

// The screen shown while the terminal is smaller than the game: cleared, with a few
// centred lines naming the size it has and the size it needs, their words wrapped to the
// width, cut to the rows there are. Inside tmux, one row short of the game's height, it
// also says that tmux's status line takes that row.
// neededColumns: wider than the grid when the panel is insisted on (--panel).
void AppendSizeNotice(uint16_t columns, uint16_t rows, bool insideTmux, OutputBuffer& out,
                      uint16_t neededColumns = ScreenColumns);

}  // namespace zirk
