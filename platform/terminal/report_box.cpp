/*
 * Draws a centred, framed box with a caption, text and a line of keys into the cells of a
 * ScreenBuffer. The text is first laid out into a fixed grid, whose widest row and row count then
 * give the box its size. The whole box is painted before the caption, text and keys are written
 * over it, so that order matters. Nothing is allocated, and text too large for the grid is cut.
 */
#include "platform/terminal/report_box.h"

#include <cstdint>

namespace zirk {

const char16_t PlayAgainKeys[] = u"Enter or Space: play again   Escape: quit";
const char16_t CloseKeys[] = u"Enter, Space or Escape: close";

namespace {

constexpr int MaxTextLines = ScreenRows - 6;         // frame, blank, button, blank, frame
constexpr int MaxTextWidth = ScreenColumns - 6;      // frame and two spaces each side
constexpr int TextMargin = 2;
constexpr uint16_t BoxAttributes = 0x1F;     // white on blue
constexpr uint16_t CaptionAttributes = 0x1E; // yellow on blue
constexpr uint16_t KeysAttributes = 0x70;  // black on grey

constexpr char16_t TopLeft = 0x250C, TopRight = 0x2510, BottomLeft = 0x2514, BottomRight = 0x2518;
constexpr char16_t Horizontal = 0x2500, Vertical = 0x2502;

// The text laid out in cells: tabs expanded, one row per line, cut to fit.
struct ReportLines {
    // Not initialised: only the first Width cells of the first Count rows hold text, so readers
    // must stay within those.
    char16_t Cells[MaxTextLines][MaxTextWidth];
    int Width[MaxTextLines];
    int Count = 0;
    int Widest = 0;
};

// Empty text still gives one empty row, and so does a line break at the very end. Once the rows
// are full, the next line break ends the layout and the rest is dropped.
void LayOut(const char16_t* text, ReportLines& lines) {
    int column = 0;
    lines.Count = 1;
    lines.Width[0] = 0;
    for (const char16_t* p = text; *p != 0; ++p) {
        if (*p == u'\n') {
            if (lines.Count == MaxTextLines) break;
            lines.Width[lines.Count++] = 0;
            column = 0;
            continue;
        }
        const int line = lines.Count - 1;
        // A tab moves to the next multiple of ReportTabWidth, by at least one cell: with a width
        // of 8, from column 5 to 8, and from 8 to 16.
        const int next = *p == u'\t' ? (column / ReportTabWidth + 1) * ReportTabWidth : column + 1;
        for (; column < next; ++column) {
            // The column goes on counting past the edge while cells are no longer stored; the
            // width is capped to match.
            if (column < MaxTextWidth) lines.Cells[line][column] = *p == u'\t' ? u' ' : *p;
        }
        lines.Width[line] = column < MaxTextWidth ? column : MaxTextWidth;
        if (lines.Width[line] > lines.Widest) lines.Widest = lines.Width[line];
    }
}

int Length(const char16_t* text) {
    int length = 0;
    while (text[length] != 0) ++length;
    return length;
}

void Put(ScreenBuffer& screen, int column, int row, char16_t c, uint16_t attributes) {
    // Clipping here lets callers pass positions off the screen, as a keys line wider than the
    // screen would.
    if (column < 0 || column >= ScreenColumns || row < 0 || row >= ScreenRows) return;
    screen.Cells[row * ScreenColumns + column] = CharInfo{static_cast<uint16_t>(c), attributes};
}

}  // namespace

void DrawReportBox(ScreenBuffer& screen, const char16_t* caption, const char16_t* text, const char16_t* keys) {
    ReportLines lines;
    LayOut(text, lines);

    const int captionLength = Length(caption);
    const int keysLength = Length(keys);
    // The widest need wins. Text 20 wide, a caption of 10 and keys of 41 ask for 24, 14 and 43, so
    // the inside is 43 and the box 45. The 4 beside the caption leave a space and a piece of frame
    // on each side.
    int inner = lines.Widest + 2 * TextMargin;
    if (inner < captionLength + 4) inner = captionLength + 4;
    if (inner < keysLength + 2) inner = keysLength + 2;
    // The cap keeps left from going negative. It still leaves room for the text, which LayOut
    // holds to MaxTextWidth, the screen less frame and margins.
    if (inner > ScreenColumns - 2) inner = ScreenColumns - 2;
    const int width = inner + 2;
    // Three text lines make a height of 9; on a 25-row screen the box takes rows 8 to 16, text 10
    // to 12 and keys row 14.
    const int height = lines.Count + 6;
    const int left = (ScreenColumns - width) / 2;
    const int top = (ScreenRows - height) / 2;
    const int right = left + width - 1;
    const int bottom = top + height - 1;

    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            char16_t c = u' ';
            const bool edgeRow = row == top || row == bottom;
            const bool edgeColumn = column == left || column == right;
            if (edgeRow && edgeColumn) {
                c = row == top ? (column == left ? TopLeft : TopRight) : (column == left ? BottomLeft : BottomRight);
            } else if (edgeRow) {
                c = Horizontal;
            } else if (edgeColumn) {
                c = Vertical;
            }
            Put(screen, column, row, c, BoxAttributes);
        }
    }

    const int captionLeft = left + (width - captionLength - 2) / 2;
    Put(screen, captionLeft, top, u' ', CaptionAttributes);
    // A caption too long for the box stops short of the right corner.
    for (int i = 0; i < captionLength && captionLeft + 1 + i < right; ++i) {
        Put(screen, captionLeft + 1 + i, top, caption[i], CaptionAttributes);
    }
    Put(screen, captionLeft + 1 + captionLength, top, u' ', CaptionAttributes);

    for (int line = 0; line < lines.Count; ++line) {
        for (int column = 0; column < lines.Width[line] && column < inner - 2 * TextMargin; ++column) {
            Put(screen, left + 1 + TextMargin + column, top + 2 + line, lines.Cells[line][column], BoxAttributes);
        }
    }

    const int keysLeft = left + (width - keysLength) / 2;
    for (int i = 0; i < keysLength; ++i) {
        Put(screen, keysLeft + i, bottom - 2, keys[i], KeysAttributes);
    }
}

}  // namespace zirk
