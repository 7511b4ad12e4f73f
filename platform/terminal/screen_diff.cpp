#include "platform/terminal/screen_diff.h"

#include "platform/terminal/escape_sequences.h"
#include "platform/terminal/output_buffer.h"

namespace zirk {
namespace {

constexpr uint8_t AnsiForeground = 30;
constexpr uint8_t AnsiBrightForeground = 90;
constexpr uint8_t AnsiBackground = 40;
constexpr uint8_t AnsiBrightBackground = 100;
constexpr uint16_t ColourBits = 0x00FF;
constexpr uint8_t IntensityBit = 0x8;

// Code unit 0 and control characters would move the cursor or worse: show a space.
uint16_t PrintableCodeUnit(uint16_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return u' ';
    return c;
}

// Console index 12, bright red, has the intensity bit, so base is 90; its low bits, 4, become ANSI
// 1, giving 91. Plain blue, 1, becomes 30 + 4 = 34.
uint32_t SgrFor(uint8_t consoleIndex, uint8_t normalBase, uint8_t brightBase) {
    const uint8_t base = (consoleIndex & IntensityBit) ? brightBase : normalBase;
    return base + AnsiColourIndex(consoleIndex & 0x7);
}

// The 256-colour index of each console colour (0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 grey, then the same bright from 8 on), by palette after Standard.
// Colour-blind: the Okabe-Ito colours, red and green becoming vermillion and bluish green
// (a piece's), orange and sky blue (the splits' bright red and green).
constexpr uint8_t ColourBlindColours[16] = {
    16,   // black
    25,   // blue: Okabe-Ito blue
    36,   // green: bluish green
    74,   // cyan: sky blue
    166,  // red: vermillion
    175,  // magenta: reddish purple
    172,  // brown: orange
    250,  // grey
    244,  // dark grey
    33,   // bright blue
    39,   // bright green: a clear blue, set apart from bright red's orange
    117,  // bright cyan
    208,  // bright red: orange
    213,  // bright magenta
    227,  // yellow
    231,  // white
};
// High-contrast: every colour at its most saturated and bright, greys lighter, on black.
constexpr uint8_t HighContrastColours[16] = {
    16, 33, 46, 51, 196, 201, 226, 255, 250, 75, 46, 51, 196, 201, 226, 231,
};
static_assert(sizeof ColourBlindColours == 16 && sizeof HighContrastColours == 16, "a colour for each console colour");
static_assert(ColourBlindColours[0x0A] != ColourBlindColours[0x0C], "the splits' ahead and behind stay apart");

}  // namespace

void AppendColour(uint16_t attributes, OutputBuffer& out, Palette palette) {
    const uint8_t foreground = attributes & 0xF;
    const uint8_t background = (attributes >> 4) & 0xF;
    if (palette != Palette::Standard) {
        const uint8_t* colours = palette == Palette::ColourBlind ? ColourBlindColours : HighContrastColours;
        out.Append(Escapes::ControlSequence);
        out.Append("38;5;");
        out.AppendDecimal(colours[foreground]);
        out.Append(";48;5;");
        out.AppendDecimal(colours[background]);
        out.AppendByte('m');
        return;
    }
    out.Append(Escapes::ControlSequence);
    out.AppendDecimal(SgrFor(foreground, AnsiForeground, AnsiBrightForeground));
    out.AppendByte(';');
    out.AppendDecimal(SgrFor(background, AnsiBackground, AnsiBrightBackground));
    out.AppendByte('m');
}

void AppendCursorMove(uint32_t column, uint32_t row, OutputBuffer& out) {
    out.Append(Escapes::ControlSequence);
    // The sequence takes the row before the column and counts both from 1.
    out.AppendDecimal(row + 1);
    out.AppendByte(';');
    out.AppendDecimal(column + 1);
    out.AppendByte('H');
}

void AppendScreenDiff(const ScreenBuffer& previous, const ScreenBuffer& next, bool fullRepaint,
                      ScreenOrigin origin, OutputBuffer& out, Palette palette) {
    AppendCellDiff(previous.Cells, next.Cells, ScreenColumns, ScreenRows, fullRepaint, origin, out, palette);
}

void AppendCellDiff(const CharInfo* previous, const CharInfo* next, int columns, int rows, bool fullRepaint,
                    ScreenOrigin origin, OutputBuffer& out, Palette palette) {
    bool colourKnown = false;
    uint16_t colour = 0;
    for (int row = 0; row < rows; ++row) {
        // A run ends at the end of a row: the cursor may be in its pending-wrap state there.
        int cursorColumn = -1;
        for (int column = 0; column < columns; ++column) {
            const CharInfo& cell = next[row * columns + column];
            const CharInfo& old = previous[row * columns + column];
            const uint16_t attributes = cell.Attributes & ColourBits;
            if (!fullRepaint && cell.Char == old.Char && attributes == (old.Attributes & ColourBits)) continue;
            if (cursorColumn != column) {
                AppendCursorMove(static_cast<uint32_t>(origin.Column + column), static_cast<uint32_t>(origin.Row + row), out);
            }
            if (!colourKnown || attributes != colour) {
                AppendColour(attributes, out, palette);
                colour = attributes;
                colourKnown = true;
            }
            out.AppendUtf8(PrintableCodeUnit(cell.Char));
            cursorColumn = column + 1;
        }
    }
}

}  // namespace zirk
