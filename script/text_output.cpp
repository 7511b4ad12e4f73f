/*
 * Turns UTF-16 text and the character screen into bytes appended to a string. Both paths encode
 * one code point at a time through the same helper, and both replace a surrogate that has no
 * partner, so no surrogate reaches the encoder.
 */
#include "script/text_output.h"

#include <cstdint>

#include "host/utf8.h"
#include "render/screen_buffer.h"

namespace zirk {

namespace {

void AppendCodePoint(std::string& out, uint32_t point) {
    char text[Utf8MaxBytes];
    out.append(text, EncodeUtf8(point, text));
}

}  // namespace

void AppendUtf8(std::string& out, const char16_t* text) {
    for (; *text != 0; ++text) {
        const uint32_t unit = *text;
        // Reading one unit ahead stays within the text: the current unit is not zero, so the next
        // is at worst the terminator.
        const uint32_t next = text[1];
        if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            AppendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            // Skips the low half, which would otherwise be met again as a lone surrogate.
            ++text;
        } else {
            AppendCodePoint(out, IsSurrogate(unit) ? ReplacementCharacter : unit);
        }
    }
}

void AppendScreen(std::string& out, const ScreenBuffer& screen) {
    static constexpr char hex[] = "0123456789abcdef";
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            const uint32_t unit = screen.Cells[row * ScreenColumns + column].Char;
            const bool control = unit < 0x20 || unit == 0x7F;
            // A cell holds one code unit: half a surrogate pair cannot be shown alone.
            AppendCodePoint(out, control ? u' ' : IsSurrogate(unit) ? ReplacementCharacter : unit);
        }
        out += '\n';
    }
    out += '\n';
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            const uint16_t attribute = screen.Cells[row * ScreenColumns + column].Attributes;
            // The shift binds tighter than the mask, so attribute 0x1F prints as 1f, high digit
            // first.
            out += hex[attribute >> 4 & 0xF];
            out += hex[attribute & 0xF];
        }
        out += '\n';
    }
}

}  // namespace zirk
