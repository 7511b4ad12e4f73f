/*
 * Decodes in one pass and never reads its own output again, so "%2541" becomes "%41", not "A".
 */
#include "tools/zirk-board/percent_decoding.h"

namespace zirk::board {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string PercentDecoded(std::string_view text, PlusIs plus) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // This tests the undecoded text, so "%2B" gives a '+' even when PlusIs::Space turns a bare
        // '+' into a space.
        if (text[i] == '+' && plus == PlusIs::Space) {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace zirk::board
