/*
 * Turns a game's seed and settings into text and reads the setting words back. FormatSeedLine
 * writes the seed in decimal and then whatever FormatSettingWords gives; SettingWords returns
 * those same words as a string. ParseSettingWords goes the other way: it picks out its own two
 * words and leaves the rest to ParsePracticeWords.
 */
#include "host/game_identity.h"

namespace zirk {
namespace {

constexpr std::string_view SteppedWord = "stepped";
constexpr std::string_view SeedLineOpening = "# seed ";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Appends to a fixed buffer whose room the caller's capacity promises.
struct WordsOut {
    char* At;
    size_t Length = 0;

    void Text(std::string_view text) {
        for (const char c : text) At[Length++] = c;
    }
    void Word(std::string_view word) {
        // A space goes before each word but the first, so a lone "stepped" has none in front.
        if (Length > 0) At[Length++] = ' ';
        Text(word);
    }
};

}  // namespace

size_t FormatSettingWords(const GameIdentity& identity, char (&words)[SettingWordsCapacity]) {
    // The strict > leaves a byte for the terminating zero, since WordsOut checks no bounds itself.
    static_assert(SettingWordsCapacity > PracticeWord.size() + 1 + PracticeWordsCapacity + 1 + SteppedWord.size());
    WordsOut out{words};
    if (identity.Practice.Any()) {
        char practice[PracticeWordsCapacity];
        const size_t length = FormatPracticeWords(identity.Practice, practice);
        out.Word(PracticeWord);
        out.Word(std::string_view(practice, length));
    }
    if (identity.Stepped) out.Word(SteppedWord);
    words[out.Length] = 0;
    return out.Length;
}

std::string SettingWords(const GameIdentity& identity) {
    char words[SettingWordsCapacity];
    return std::string(words, FormatSettingWords(identity, words));
}

size_t FormatSeedLine(const GameIdentity& identity, char (&line)[SeedLineCapacity]) {
    // 10 is the digits of the largest seed, 4294967295, and 2 is the ", ".
    static_assert(SeedLineCapacity > SeedLineOpening.size() + 10 + 2 + SettingWordsCapacity);
    WordsOut out{line};
    out.Text(SeedLineOpening);
    char digits[10];
    int count = 0;
    uint32_t seed = identity.Seed;
    // Digits come out lowest first, so 507 is stored as 7, 0, 5 and copied backwards; testing at
    // the end gives seed 0 its one digit.
    do {
        digits[count++] = static_cast<char>('0' + seed % 10);
        seed /= 10;
    } while (seed != 0);
    while (count > 0) line[out.Length++] = digits[--count];
    char words[SettingWordsCapacity];
    const size_t length = FormatSettingWords(identity, words);
    if (length > 0) {
        out.Text(", ");
        out.Text(std::string_view(words, length));
    }
    line[out.Length] = 0;
    return out.Length;
}

bool ParseSettingWords(std::string_view words, PracticeSettings& practice, bool& stepped, std::string& error) {
    practice = PracticeSettings{};
    stepped = false;
    bool practiceNamed = false;
    // The practice settings' own words, in the order they came, for their own reader.
    std::string settings;
    while (!words.empty()) {
        size_t start = 0;
        while (start < words.size() && IsBlank(words[start])) ++start;
        size_t end = start;
        while (end < words.size() && !IsBlank(words[end])) ++end;
        const std::string_view word = words.substr(start, end - start);
        words.remove_prefix(end);
        // Only blanks were left at the end of the text.
        if (word.empty()) break;
        // For a word that is neither, this refers to stepped but is not used.
        bool& seen = word == PracticeWord ? practiceNamed : stepped;
        if (word == PracticeWord || word == SteppedWord) {
            if (seen) {
                error = "setting word \"" + std::string(word) + "\" given twice";
                return false;
            }
            seen = true;
            continue;
        }
        if (!settings.empty()) settings += ' ';
        settings += word;
    }
    if (!practiceNamed && settings.empty()) return true;
    if (!practiceNamed) {
        error = "practice settings without the word practice";
        return false;
    }
    // "from 500 stepped practice" arrives here as "from 500"; "practice" alone arrives as empty
    // text.
    return ParsePracticeWords(settings, practice, error);
}

}  // namespace zirk
