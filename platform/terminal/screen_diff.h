#pragma once
#include <cstdint>

#include "host/palette.h"
#include "render/screen_buffer.h"

namespace zirk {

class OutputBuffer;

// Where the 80 by 50 grid sits on the terminal, in zero-based cells.
struct ScreenOrigin {
    uint16_t Column;
    uint16_t Row;
};

// The most bytes a diff of so many cells can add: per cell a cursor move, a colour change
// (a 256-colour one is 20 bytes) and a three-byte character.
constexpr uint32_t CellDiffMaxBytes(uint32_t cellCount) { return cellCount * (10 + 20 + 3); }
constexpr uint32_t ScreenDiffMaxBytes = CellDiffMaxBytes(ScreenCellCount);

// Console colour index (1 blue, 2 green, 4 red, 8 intensity) to the ANSI index 0..7 and a
// bright flag: red and blue trade places.
constexpr uint8_t AnsiColourIndex(uint8_t consoleIndex) {
    return static_cast<uint8_t>((consoleIndex & 0x2) | ((consoleIndex & 0x1) << 2) | ((consoleIndex & 0x4) >> 2));
}

// Appends the terminal bytes that turn the previous grid into the next one: a cursor move
// where a run of changed cells starts, a colour code where the colour changes, each
// character as UTF-8. A full repaint writes every cell. The colour state is assumed
// unknown at the start, so the first cell written always carries its colour.
void AppendScreenDiff(const ScreenBuffer& previous, const ScreenBuffer& next, bool fullRepaint,
                      ScreenOrigin origin, OutputBuffer& out, Palette palette = Palette::Standard);

// The same for any block of columns by rows cells, stored row by row (the side panel).
void AppendCellDiff(const CharInfo* previous, const CharInfo* next, int columns, int rows, bool fullRepaint,
                    ScreenOrigin origin, OutputBuffer& out, Palette palette = Palette::Standard);

// The colour code for a console attribute word: "CSI fg;bg m", the sixteen colours of the
// standard palette; another palette's as 256-colour codes ("CSI 38;5;N;48;5;N m").
void AppendColour(uint16_t attributes, OutputBuffer& out, Palette palette = Palette::Standard);

// "CSI row;column H" for a zero-based position.
void AppendCursorMove(uint32_t column, uint32_t row, OutputBuffer& out);

}  // namespace zirk
