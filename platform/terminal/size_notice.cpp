/*
 * Builds the bytes of a notice shown in place of the game when the terminal's size does not suit
 * it. Its sentences are put together in fixed arrays on the stack, then WrapWords goes over them
 * twice: once to count lines, once to place and append them. Both passes need the same text and
 * width, or the centring and the cut at the last row no longer agree.
 */
#include "platform/terminal/size_notice.h"

#include <cstddef>

#include "platform/terminal/escape_sequences.h"
#include "platform/terminal/output_buffer.h"
#include "platform/terminal/screen_diff.h"
#include "render/screen_buffer.h"

namespace zirk {
namespace {

// Three sentences always and the tmux one at times; count is not checked against this, so another
// sentence needs it raised.
constexpr int MaxParagraphs = 4;
constexpr size_t ParagraphCapacity = 96;
constexpr uint16_t NoticeAttributes = 0x0F;  // white on black

struct Paragraph {
    // Not null-terminated: Length alone says where the text ends.
    char Text[ParagraphCapacity];
    size_t Length;
};

void AddText(Paragraph& paragraph, const char* text) {
    for (; *text != 0 && paragraph.Length < ParagraphCapacity; ++text) paragraph.Text[paragraph.Length++] = *text;
}

void AddNumber(Paragraph& paragraph, uint32_t value) {
    char digits[MaxDecimalDigits];
    const size_t count = FormatDecimal(value, digits);
    for (size_t i = 0; i < count && paragraph.Length < ParagraphCapacity; ++i) {
        paragraph.Text[paragraph.Length++] = digits[i];
    }
}

void AddSize(Paragraph& paragraph, uint32_t columns, uint32_t rows) {
    AddNumber(paragraph, columns);
    AddText(paragraph, " x ");
    AddNumber(paragraph, rows);
}

// Calls line(start, length) for each line of text wrapped at spaces to width; a word
// longer than the width is cut.
template <typename Line>
void WrapWords(const char* text, size_t length, size_t width, Line&& line) {
    size_t position = 0;
    while (position < length) {
        while (position < length && text[position] == ' ') ++position;
        if (position == length) return;
        size_t end = position;
        size_t scan = position;
        while (scan < length) {
            size_t wordEnd = scan;
            while (wordEnd < length && text[wordEnd] != ' ') ++wordEnd;
            // At width 10, "ZIRK needs 80 x 50." breaks after "needs", which ends exactly at 10.
            if (wordEnd - position > width) break;
            end = wordEnd;
            scan = wordEnd;
            while (scan < length && text[scan] == ' ') ++scan;
        }
        // Not even the first word fits: take width characters and leave its rest for the next
        // line. A width of 0 would never advance.
        if (end == position) end = position + width;
        line(position, end - position);
        position = end;
    }
}

}  // namespace

void AppendSizeNotice(uint16_t columns, uint16_t rows, bool insideTmux, OutputBuffer& out, uint16_t neededColumns) {
    Paragraph paragraphs[MaxParagraphs] = {};
    int count = 0;
    AddText(paragraphs[count], "This terminal is ");
    AddSize(paragraphs[count], columns, rows);
    AddText(paragraphs[count++], ".");
    AddText(paragraphs[count], "ZIRK needs ");
    AddSize(paragraphs[count], neededColumns, ScreenRows);
    AddText(paragraphs[count++], neededColumns > ScreenColumns ? " with its panel (--panel)." : ".");
    // Only when that one row is all that is lacking, such as 49 rows of 50.
    if (insideTmux && columns >= neededColumns && rows + 1 == ScreenRows) {
        AddText(paragraphs[count++], "tmux's status line takes a row: set -g status off gives it back.");
    }
    AddText(paragraphs[count++], "Enlarge it, or press Escape to quit.");

    out.Append(Escapes::ClearScreen);
    if (columns == 0 || rows == 0) return;
    int lineCount = 0;
    for (int i = 0; i < count; ++i) {
        WrapWords(paragraphs[i].Text, paragraphs[i].Length, columns, [&](size_t, size_t) { ++lineCount; });
    }
    const int shown = rows < lineCount ? rows : lineCount;
    // With 10 rows and 4 lines, rows 3 to 6 are used.
    int row = (rows - shown) / 2;
    const int end = row + shown;
    AppendColour(NoticeAttributes, out);
    for (int i = 0; i < count; ++i) {
        const Paragraph& paragraph = paragraphs[i];
        WrapWords(paragraph.Text, paragraph.Length, columns, [&](size_t start, size_t length) {
            // Leaves only the lambda; wrapping goes on, but nothing more is drawn.
            if (row >= end) return;
            AppendCursorMove(static_cast<uint32_t>((columns - length) / 2), static_cast<uint32_t>(row++), out);
            out.Append(std::string_view(paragraph.Text + start, length));
        });
    }
    out.Append(Escapes::ResetColours);
}

}  // namespace zirk
