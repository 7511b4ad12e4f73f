#pragma once
#include <cstdint>

namespace zirk {

class OutputBuffer;

// The screen shown while the terminal is smaller than the game: cleared, with a few
// centred lines naming the size it has and the size it needs, cut to what fits.
void AppendSizeNotice(uint16_t columns, uint16_t rows, OutputBuffer& out);

}  // namespace zirk
