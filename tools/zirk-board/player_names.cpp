/*
 * Checks a player's name and builds the key that names are compared by. CheckPlayerName goes
 * through the UTF-8 text one code point at a time: NextCodePoint decodes it, Allowed tests it, and
 * AppendUtf8 writes its lower-case form to the key. Character tests and folding use the same
 * locale object, made once on first use.
 */
#include "tools/zirk-board/player_names.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

namespace zirk::board {
namespace {

// The system's Unicode character classes, whatever locale the server was started in.
locale_t UnicodeClasses() {
    static const locale_t classes = [] {
        // Where the system has no C.UTF-8 locale, the plain C one takes its place.
        locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return made != static_cast<locale_t>(nullptr) ? made : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return classes;
}

// The next code point of strict UTF-8 (no overlong forms, no surrogates); false at a bad byte.
bool NextCodePoint(std::string_view text, size_t& at, char32_t& point) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    // The caller must make sure that at is inside the text. On failure at stays where it was.
    const uint8_t first = byte(at);
    size_t length = 0;
    char32_t minimum = 0;
    if (first < 0x80) {
        point = first;
        ++at;
        return true;
    } else if ((first & 0xE0) == 0xC0) {
        // The first byte gives the length and the top bits; minimum is the least value that needs
        // that length. The bytes C3 A9 give 3, then 3 << 6 | 0x29 = 0xE9.
        length = 2, point = first & 0x1F, minimum = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, point = first & 0x0F, minimum = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, point = first & 0x07, minimum = 0x10000;
    } else {
        return false;
    }
    if (at + length > text.size()) return false;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return false;
        point = point << 6 | (byte(at + i) & 0x3F);
    }
    // A value below minimum is an overlong form: C0 80 would decode to 0, which needs one byte.
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    at += length;
    return true;
}

// The reverse of NextCodePoint: 0xE9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
void AppendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | point >> 6);
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | point >> 12);
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | point >> 18);
        out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool Allowed(char32_t point) {
    if (point == U' ' || point == U'-' || point == U'_' || point == U'.') return true;
    return iswalnum_l(static_cast<wint_t>(point), UnicodeClasses()) != 0;
}

}  // namespace

bool CheckPlayerName(std::string_view name, std::string& key, std::string& problem) {
    // On failure key may hold the part folded so far, so it counts only when the result is true.
    key.clear();
    size_t characters = 0;
    char32_t last = 0;
    for (size_t at = 0; at < name.size();) {
        char32_t point = 0;
        if (!NextCodePoint(name, at, point)) {
            problem = "a name is UTF-8 text";
            return false;
        }
        if (!Allowed(point)) {
            problem = "a name has only letters, digits, spaces, '-', '_' and '.'";
            return false;
        }
        if (characters == 0 && point == U' ') {
            problem = "a name does not start with a space";
            return false;
        }
        ++characters;
        last = point;
        AppendUtf8(key, static_cast<char32_t>(towlower_l(static_cast<wint_t>(point), UnicodeClasses())));
    }
    // Code points are counted, not bytes, so a name may take up to 80 bytes. The message spells
    // out the limit and has to change with MaxNameCharacters.
    if (characters == 0 || characters > MaxNameCharacters) {
        problem = "a name is 1 to 20 characters";
        return false;
    }
    if (last == U' ') {
        problem = "a name does not end with a space";
        return false;
    }
    return true;
}

}  // namespace zirk::board
