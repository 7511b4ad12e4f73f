#include "platform/terminal/size_notice.h"

#include <cstddef>

#include "platform/terminal/output_buffer.h"
#include "platform/terminal/screen_diff.h"
#include "render/screen_buffer.h"

namespace zirk {
namespace {

constexpr int NoticeLines = 3;
constexpr size_t LineCapacity = 64;
constexpr uint16_t NoticeAttributes = 0x0F;  // white on black

struct NoticeLine {
    char Text[LineCapacity];
    size_t Length;
};

void AddText(NoticeLine& line, const char* text) {
    for (; *text != 0 && line.Length < LineCapacity; ++text) line.Text[line.Length++] = *text;
}

void AddNumber(NoticeLine& line, uint32_t value) {
    char digits[MaxDecimalDigits];
    const size_t count = FormatDecimal(value, digits);
    for (size_t i = 0; i < count && line.Length < LineCapacity; ++i) line.Text[line.Length++] = digits[i];
}

void AddSize(NoticeLine& line, uint32_t columns, uint32_t rows) {
    AddNumber(line, columns);
    AddText(line, " x ");
    AddNumber(line, rows);
}

}  // namespace

void AppendSizeNotice(uint16_t columns, uint16_t rows, OutputBuffer& out) {
    NoticeLine lines[NoticeLines] = {};
    AddText(lines[0], "This terminal is ");
    AddSize(lines[0], columns, rows);
    AddText(lines[0], ".");
    AddText(lines[1], "ZIRK needs ");
    AddSize(lines[1], ScreenColumns, ScreenRows);
    AddText(lines[1], ".");
    AddText(lines[2], "Enlarge it, or press Escape to quit.");

    out.Append("\x1b[0m\x1b[2J");
    if (columns == 0 || rows == 0) return;
    AppendColour(NoticeAttributes, out);
    const int shown = rows < NoticeLines ? rows : NoticeLines;
    const int top = (rows - shown) / 2;
    for (int i = 0; i < shown; ++i) {
        const size_t length = lines[i].Length < columns ? lines[i].Length : columns;
        AppendCursorMove(static_cast<uint32_t>((columns - length) / 2), static_cast<uint32_t>(top + i), out);
        out.Append(std::string_view(lines[i].Text, length));
    }
    out.Append("\x1b[0m");
}

}  // namespace zirk
