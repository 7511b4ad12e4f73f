#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zirk {

// A key of the keyboard as a player names it in zirk.conf, the same for every home: each
// home finds it from its own codes (the terminal's bytes, a Windows virtual-key code, a
// browser's event.code). KeyId is its index in KeyNames.
using KeyId = uint8_t;
constexpr KeyId NoKey = 0xFF;

struct KeyName {
    const char* Name;     // as zirk.conf and zirk --keys write it; read in any letter case
    uint16_t VirtualKey;  // the Windows virtual-key code
    const char* WebCode;  // the browser's event.code
    char Character;       // the byte a terminal sends for it unshifted, 0 for a sequence
};

// Every key a game action may take. Escape, F3 and F4 are not among them: they control
// the program in every home.
inline constexpr KeyName KeyNames[] = {
    {"a", 0x41, "KeyA", 'a'}, {"b", 0x42, "KeyB", 'b'}, {"c", 0x43, "KeyC", 'c'},
    {"d", 0x44, "KeyD", 'd'}, {"e", 0x45, "KeyE", 'e'}, {"f", 0x46, "KeyF", 'f'},
    {"g", 0x47, "KeyG", 'g'}, {"h", 0x48, "KeyH", 'h'}, {"i", 0x49, "KeyI", 'i'},
    {"j", 0x4A, "KeyJ", 'j'}, {"k", 0x4B, "KeyK", 'k'}, {"l", 0x4C, "KeyL", 'l'},
    {"m", 0x4D, "KeyM", 'm'}, {"n", 0x4E, "KeyN", 'n'}, {"o", 0x4F, "KeyO", 'o'},
    {"p", 0x50, "KeyP", 'p'}, {"q", 0x51, "KeyQ", 'q'}, {"r", 0x52, "KeyR", 'r'},
    {"s", 0x53, "KeyS", 's'}, {"t", 0x54, "KeyT", 't'}, {"u", 0x55, "KeyU", 'u'},
    {"v", 0x56, "KeyV", 'v'}, {"w", 0x57, "KeyW", 'w'}, {"x", 0x58, "KeyX", 'x'},
    {"y", 0x59, "KeyY", 'y'}, {"z", 0x5A, "KeyZ", 'z'},
    {"0", 0x30, "Digit0", '0'}, {"1", 0x31, "Digit1", '1'}, {"2", 0x32, "Digit2", '2'},
    {"3", 0x33, "Digit3", '3'}, {"4", 0x34, "Digit4", '4'}, {"5", 0x35, "Digit5", '5'},
    {"6", 0x36, "Digit6", '6'}, {"7", 0x37, "Digit7", '7'}, {"8", 0x38, "Digit8", '8'},
    {"9", 0x39, "Digit9", '9'},
    {",", 0xBC, "Comma", ','}, {".", 0xBE, "Period", '.'}, {"/", 0xBF, "Slash", '/'},
    {";", 0xBA, "Semicolon", ';'}, {"'", 0xDE, "Quote", '\''}, {"[", 0xDB, "BracketLeft", '['},
    {"]", 0xDD, "BracketRight", ']'}, {"-", 0xBD, "Minus", '-'}, {"=", 0xBB, "Equal", '='},
    {"\\", 0xDC, "Backslash", '\\'}, {"`", 0xC0, "Backquote", '`'},
    {"Left", 0x25, "ArrowLeft", 0}, {"Up", 0x26, "ArrowUp", 0}, {"Right", 0x27, "ArrowRight", 0},
    {"Down", 0x28, "ArrowDown", 0},
    {"Space", 0x20, "Space", ' '}, {"Enter", 0x0D, "Enter", '\r'}, {"Tab", 0x09, "Tab", '\t'},
    {"Backspace", 0x08, "Backspace", 0x7F},
    {"Insert", 0x2D, "Insert", 0}, {"Delete", 0x2E, "Delete", 0}, {"Home", 0x24, "Home", 0},
    {"End", 0x23, "End", 0}, {"PageUp", 0x21, "PageUp", 0}, {"PageDown", 0x22, "PageDown", 0},
    {"F1", 0x70, "F1", 0}, {"F2", 0x71, "F2", 0}, {"F5", 0x74, "F5", 0}, {"F6", 0x75, "F6", 0},
    {"F7", 0x76, "F7", 0}, {"F8", 0x77, "F8", 0}, {"F9", 0x78, "F9", 0}, {"F10", 0x79, "F10", 0},
    {"F11", 0x7A, "F11", 0}, {"F12", 0x7B, "F12", 0},
};
constexpr size_t KeyCount = sizeof KeyNames / sizeof KeyNames[0];
static_assert(KeyCount < NoKey, "a KeyId must fit below NoKey");

// The keys that keep their meaning in every home, refused in zirk.conf.
inline constexpr const char* ReservedKeyNames[] = {"Escape", "Esc", "F3", "F4"};

constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool SameNameAnyCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

// The key of a name in any letter case, or NoKey.
constexpr KeyId KeyNamed(std::string_view name) {
    for (size_t i = 0; i < KeyCount; ++i) {
        if (SameNameAnyCase(name, KeyNames[i].Name)) return static_cast<KeyId>(i);
    }
    return NoKey;
}

constexpr bool IsReservedKeyName(std::string_view name) {
    for (const char* reserved : ReservedKeyNames) {
        if (SameNameAnyCase(name, reserved)) return true;
    }
    return false;
}

// The key a terminal's byte (or kitty's code point) stands for; a capital letter is its
// key too, since the key is meant, not the character. NoKey for any other.
constexpr KeyId KeyOfCharacter(uint32_t character) {
    if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
    if (character == '\n') character = '\r';
    if (character == 0x08) character = 0x7F;  // some terminals send Backspace as Ctrl+H
    for (size_t i = 0; i < KeyCount; ++i) {
        if (KeyNames[i].Character != 0 && static_cast<uint8_t>(KeyNames[i].Character) == character) {
            return static_cast<KeyId>(i);
        }
    }
    return NoKey;
}

constexpr KeyId KeyOfVirtualKey(uint16_t virtualKey) {
    for (size_t i = 0; i < KeyCount; ++i) {
        if (KeyNames[i].VirtualKey == virtualKey) return static_cast<KeyId>(i);
    }
    return NoKey;
}

constexpr KeyId KeyOfWebCode(std::string_view code) {
    for (size_t i = 0; i < KeyCount; ++i) {
        if (code == KeyNames[i].WebCode) return static_cast<KeyId>(i);
    }
    return NoKey;
}

// No two keys share a name, a virtual-key code, a web code or a character, and none is
// reserved: each home finds exactly one key for each of its codes.
constexpr bool KeyNamesAreDistinct() {
    for (size_t i = 0; i < KeyCount; ++i) {
        if (IsReservedKeyName(KeyNames[i].Name)) return false;
        for (size_t j = i + 1; j < KeyCount; ++j) {
            if (SameNameAnyCase(KeyNames[i].Name, KeyNames[j].Name)) return false;
            if (KeyNames[i].VirtualKey == KeyNames[j].VirtualKey) return false;
            if (std::string_view(KeyNames[i].WebCode) == KeyNames[j].WebCode) return false;
            if (KeyNames[i].Character != 0 && KeyNames[i].Character == KeyNames[j].Character) return false;
        }
    }
    return true;
}
static_assert(KeyNamesAreDistinct(), "each key's name and codes belong to it alone");

}  // namespace zirk
