/*
 * Converts practice settings between text and PracticeSettings, and into player 0's mode flags.
 * The two parsers differ only in how they split their input; both hand each setting to the same
 * helpers, which fill error and return false so that the parser can leave at once. Both clear the
 * settings first, because the helpers detect a repeated setting by finding it already set. After a
 * failure, practice may still hold the settings read before the bad one.
 */
#include "host/practice.h"

#include "game/init_player.h"
#include "state/player_state.h"

namespace zirk {
namespace {

constexpr std::string_view VisibleWord = "visible";
constexpr std::string_view FromWord = "from";
constexpr std::string_view FromOption = "from=";
constexpr size_t ShownBytes = 32;

// A word of the input in double quotes, printable ASCII as it is and any other byte as '?',
// cut short: the message stays one line whatever the input.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < ShownBytes; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A double quote inside the text also becomes '?', so the only quotes in the result are
        // the enclosing pair.
        out += byte >= 0x20 && byte < 0x7F && byte != '"' ? static_cast<char>(byte) : '?';
    }
    // A 40-byte word shows its first 32 bytes and then three dots; one of exactly 32 is shown
    // whole.
    if (text.size() > ShownBytes) out += "...";
    return out + '"';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A level as the settings write it: decimal digits only, one of the section starts.
bool ParseFromLevel(std::string_view text, PracticeSettings& practice, std::string& error) {
    uint32_t level = 0;
    // As the settings write it: no sign, no leading zero.
    bool digitsOnly = !text.empty() && text.size() <= 4 && text[0] != '0';
    // "500" builds 5, 50, 500. Text over four characters has already cleared digitsOnly, so a
    // level that wraps here is never used, and an accepted one is at most 9999 and fits uint16_t.
    for (const char c : text) {
        if (c < '0' || c > '9') digitsOnly = false;
        else level = level * 10 + static_cast<uint32_t>(c - '0');
    }
    if (!digitsOnly || level == 0 || !IsSectionStart(static_cast<uint16_t>(level))) {
        error = "practice level " + Quoted(text) + ": it must be one of 100, 200, ..., 900";
        return false;
    }
    // Level 0 was refused above, so a nonzero FromLevel can only mean an earlier setting in the
    // same input.
    if (practice.FromLevel != 0) {
        error = "practice level given twice";
        return false;
    }
    practice.FromLevel = static_cast<uint16_t>(level);
    return true;
}

bool SetVisible(PracticeSettings& practice, std::string& error) {
    if (practice.Visible) {
        error = "practice setting \"visible\" given twice";
        return false;
    }
    practice.Visible = true;
    return true;
}

bool RefuseWord(std::string_view word, const char* expected, std::string& error) {
    error = "unknown practice setting " + Quoted(word) + ": expected " + expected;
    return false;
}

}  // namespace

uint16_t PlayerZeroModeFlagsFor(const PracticeSettings& practice) {
    // Only the Invisible bit is cleared; the other PlayerZero flags stay as in the real game.
    return practice.Visible ? static_cast<uint16_t>(ModeFlags::PlayerZero & ~ModeFlags::Invisible)
                            : ModeFlags::PlayerZero;
}

// The longest result, "visible from " with a five-digit uint16_t, is 18 characters and the zero,
// within the capacity of 24.
size_t FormatPracticeWords(const PracticeSettings& practice, char (&words)[PracticeWordsCapacity]) {
    size_t length = 0;
    const auto add = [&](std::string_view text) {
        for (const char c : text) words[length++] = c;
    };
    if (practice.Visible) add(VisibleWord);
    if (practice.FromLevel != 0) {
        if (length > 0) add(" ");
        add(FromWord);
        add(" ");
        char digits[5];
        int count = 0;
        uint16_t level = practice.FromLevel;
        do {
            // Digits come out lowest first: 500 is stored as 0, 0, 5, and the loop after this one
            // writes them backwards.
            digits[count++] = static_cast<char>('0' + level % 10);
            level = static_cast<uint16_t>(level / 10);
        } while (level != 0 && count < 5);
        while (count > 0) words[length++] = digits[--count];
    }
    words[length] = 0;
    return length;
}

bool ParsePracticeWords(std::string_view words, PracticeSettings& practice, std::string& error) {
    practice = PracticeSettings{};
    // Each call takes one word off the front of words; an empty result means that the input is
    // used up.
    const auto nextWord = [&]() {
        while (!words.empty() && IsBlank(words.front())) words.remove_prefix(1);
        size_t end = 0;
        while (end < words.size() && !IsBlank(words[end])) ++end;
        const std::string_view word = words.substr(0, end);
        words.remove_prefix(end);
        return word;
    };
    for (std::string_view word = nextWord(); !word.empty(); word = nextWord()) {
        if (word == VisibleWord) {
            if (!SetVisible(practice, error)) return false;
        } else if (word == FromWord) {
            // When "from" is the last word, nextWord gives an empty view, which ParseFromLevel
            // refuses as a level.
            if (!ParseFromLevel(nextWord(), practice, error)) return false;
        } else {
            return RefuseWord(word, "visible or from L", error);
        }
    }
    // Reached with nothing set when the input is empty or all blanks, since the loop then never
    // runs.
    if (!practice.Any()) {
        error = "no practice setting: expected visible, from L or both";
        return false;
    }
    return true;
}

bool ParsePracticeOption(std::string_view text, PracticeSettings& practice, std::string& error) {
    practice = PracticeSettings{};
    for (;;) {
        const size_t comma = text.find(',');
        // Without a comma, find gives npos and substr takes all the remaining text as the last
        // setting.
        const std::string_view setting = text.substr(0, comma);
        if (setting == VisibleWord) {
            if (!SetVisible(practice, error)) return false;
        } else if (setting.starts_with(FromOption)) {
            if (!ParseFromLevel(setting.substr(FromOption.size()), practice, error)) return false;
        } else {
            return RefuseWord(setting, "visible, from=L or both joined by a comma", error);
        }
        if (comma == std::string_view::npos) return true;
        // After a trailing comma the text left is empty, and the next pass refuses it as an
        // unknown setting. Empty input is refused in the same way, so success here means at least
        // one setting was read.
        text.remove_prefix(comma + 1);
    }
}

}  // namespace zirk
