/*
 * Encodes one code point as UTF-8 and supplies the constants and surrogate test that go with it.
 * EncodeUtf8 does not test for surrogates itself, so a caller that may hold one checks IsSurrogate
 * first.
 */
#pragma once
#include <cstddef>
#include <cstdint>

namespace zirk {

constexpr uint32_t ReplacementCharacter = 0xFFFD;
constexpr size_t Utf8MaxBytes = 4;

constexpr bool IsSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// One code point (at most U+10FFFF) as UTF-8 into `out`; returns the bytes written, 1 to 4.
constexpr size_t EncodeUtf8(uint32_t point, char out[Utf8MaxBytes]) {
    if (point < 0x80) {
        out[0] = static_cast<char>(point);
        return 1;
    }
    if (point < 0x800) {
        out[0] = static_cast<char>(0xC0 | point >> 6);
        out[1] = static_cast<char>(0x80 | (point & 0x3F));
        return 2;
    }
    // U+20AC gives E2 82 AC: the top 4 bits, then two groups of 6 behind the continuation mark
    // 0x80.
    if (point < 0x10000) {
        out[0] = static_cast<char>(0xE0 | point >> 12);
        out[1] = static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out[2] = static_cast<char>(0x80 | (point & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | point >> 18);
    out[1] = static_cast<char>(0x80 | (point >> 12 & 0x3F));
    out[2] = static_cast<char>(0x80 | (point >> 6 & 0x3F));
    out[3] = static_cast<char>(0x80 | (point & 0x3F));
    return 4;
}

}  // namespace zirk
