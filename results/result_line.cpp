/*
 * Writes a game's result as one line of text and reads it back, checking every field on the way.
 * The reader goes through the line once, left to right: NextField cuts off a field, Keyed checks
 * its name, and a parser for that kind of value takes the rest, so the fields must come in the
 * order in which FormatResultLine writes them. Clocks, grades and settings are checked against the
 * functions that write them, so a change to those texts also changes which lines can be read.
 */
#include "results/result_line.h"

#include <charconv>
#include <cstdio>
#include <iterator>

#include "host/report.h"
#include "results/game_file_name.h"
#include "results/result_text.h"

namespace zirk {
namespace {

constexpr std::string_view LineTag = "zirk1";

// Splits off the next space-separated field.
bool NextField(std::string_view& rest, std::string_view& field) {
    // An empty field fails, so two spaces in a row end the parse. After the last field rest is
    // empty, which ParseResultLine uses to see whether the optional fields follow.
    if (rest.empty()) return false;
    const size_t space = rest.find(' ');
    field = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    return !field.empty();
}

bool Keyed(std::string_view field, std::string_view key, std::string_view& value) {
    // The '=' must come directly after the key, so a longer key with the same beginning does not
    // match. The value may be empty; its own parser has to refuse that.
    if (field.size() <= key.size() || field.substr(0, key.size()) != key || field[key.size()] != '=') return false;
    value = field.substr(key.size() + 1);
    return true;
}

// For unsigned types only: -1 cast to the type is its largest value, so 256 is refused for a
// uint8_t instead of becoming 0. Leading zeros are accepted, as the parts of a clock need them.
template <typename Number>
bool Decimal(std::string_view text, Number& number) {
    // Ten digits hold any 32-bit value and cannot overflow the 64-bit one they are read into.
    if (text.empty() || text.size() > 10) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value > static_cast<Number>(-1)) return false;
    number = static_cast<Number>(value);
    return true;
}

// "MM:SS:HH" as FormatClock writes it, back into the clock it was made from: every frame
// has its own hundredths, so the frame is found again exactly.
bool ParseClock(std::string_view text, GameClock& clock) {
    const size_t first = text.find(':');
    const size_t second = text.find(':', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) return false;
    uint8_t minutes = 0, seconds = 0, hundredths = 0;
    if (!Decimal(text.substr(0, first), minutes) || !Decimal(text.substr(first + 1, second - first - 1), seconds) ||
        !Decimal(text.substr(second + 1), hundredths) || seconds >= ClockBase) {
        return false;
    }
    // The text holds hundredths but the clock counts frames, so the frame is looked up by its
    // hundredths; a value that no frame has is refused.
    for (uint8_t frame = 0; frame < ClockBase; ++frame) {
        if (FrameHundredths[frame] == hundredths) {
            clock = GameClock{minutes, seconds, frame};
            // Writing the clock again and comparing refuses other spellings of the same time, such
            // as "1:02:03" for "01:02:03".
            return ClockText(clock) == text;
        }
    }
    return false;
}

// Tries every grade's text, so reading follows GradeText without a second table to keep in step.
bool ParseGrade(std::string_view text, uint16_t& grade) {
    for (uint16_t g = 0; g <= GradeCap; ++g) {
        if (GradeText(g) == text) {
            grade = g;
            return true;
        }
    }
    return false;
}

}  // namespace

std::string FormatResultLine(const GameResult& result) {
    std::string line(LineTag);
    // The time comes from the file's name, not from When, because the reader checks the two
    // against each other.
    line += ' ' + WhenOfFileName(result.File) + ' ' + result.File;
    line += " seed=" + std::to_string(result.Seed) + " frames=" + std::to_string(result.Frames);
    line += std::string(" end=") + EndingName(result.End);
    line += " grade=" + GradeText(result.Grade) + " level=" + std::to_string(result.Level);
    line += " score=" + std::to_string(result.Score) + " time=" + ClockText(result.Clock);
    line += " medals=";
    // One digit a medal without separators, which works because a medal's value is at most
    // GoldMedal.
    for (const uint8_t medal : result.Medals) line += static_cast<char>('0' + medal);
    line += " sections=";
    for (int section = 0; section < SectionCount; ++section) {
        if (section > 0) line += ',';
        line += SectionClosed(result, section) ? ClockText(result.Sections[section]) : "-";
    }
    line += " setting=";
    if (result.Setting.empty()) line += '-';
    // Fields are split at spaces, so a space inside the setting would end it early.
    for (const char c : result.Setting) line += c == ' ' ? '_' : c;
    if (result.HasFileCheck) {
        // Sixteen digits and the terminator. The leading zeros matter, as the reader accepts
        // exactly sixteen.
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(result.FileHash));
        line += " size=" + std::to_string(result.FileSize) + " hash=" + hash;
    }
    return line;
}

bool ParseResultLine(std::string_view line, GameResult& result) {
    // Filled in place of result, which stays untouched when any field fails.
    GameResult parsed;
    std::string_view rest = line, field, value;
    if (!NextField(rest, field) || field != LineTag) return false;
    std::string_view when;
    if (!NextField(rest, when) || !NextField(rest, field) || !IsGameFileName(field)) return false;
    parsed.File = field;
    parsed.When = WhenOfFileName(field);
    if (when != parsed.When) return false;

    if (!NextField(rest, field) || !Keyed(field, "seed", value) || !Decimal(value, parsed.Seed)) return false;
    if (!NextField(rest, field) || !Keyed(field, "frames", value) || !Decimal(value, parsed.Frames)) return false;
    if (!NextField(rest, field) || !Keyed(field, "end", value)) return false;
    if (!ParseEndingName(value, parsed.End)) return false;
    if (!NextField(rest, field) || !Keyed(field, "grade", value) || !ParseGrade(value, parsed.Grade)) return false;
    if (!NextField(rest, field) || !Keyed(field, "level", value) || !Decimal(value, parsed.Level) ||
        parsed.Level > LevelCap) {
        return false;
    }
    if (!NextField(rest, field) || !Keyed(field, "score", value) || !Decimal(value, parsed.Score)) return false;
    if (!NextField(rest, field) || !Keyed(field, "time", value) || !ParseClock(value, parsed.Clock)) return false;
    if (!NextField(rest, field) || !Keyed(field, "medals", value) || value.size() != Medal::Count) return false;
    for (size_t medal = 0; medal < Medal::Count; ++medal) {
        if (value[medal] < '0' || value[medal] > '0' + GoldMedal) return false;
        parsed.Medals[medal] = static_cast<uint8_t>(value[medal] - '0');
    }
    if (!NextField(rest, field) || !Keyed(field, "sections", value)) return false;
    for (int section = 0; section < SectionCount; ++section) {
        const size_t comma = value.find(',');
        const std::string_view time = value.substr(0, comma);
        // Every section but the last must be followed by a comma and the last must not, so the
        // number of times is exact.
        if ((comma == std::string_view::npos) != (section == SectionCount - 1)) return false;
        // A time of zero is refused, since an open section is written "-". ParseClock has to run
        // first, as SectionClosed looks at the time it stores.
        if (time != "-" && (!ParseClock(time, parsed.Sections[section]) || !SectionClosed(parsed, section))) {
            return false;
        }
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
    }
    if (!NextField(rest, field) || !Keyed(field, "setting", value)) return false;
    if (value != "-") {
        std::string words;
        for (const char c : value) {
            if (c <= ' ' || c > '~') return false;
            words += c == '_' ? ' ' : c;
        }
        GameIdentity identity{parsed.Seed};
        std::string ignored;
        // Words that come out as the default setting are refused, because that one is written "-".
        if (!ParseSettingWords(words, identity.Practice, identity.Stepped, ignored) || SettingWords(identity).empty()) {
            return false;
        }
        // Stored as SettingWords orders it, so that equal settings are equal strings when results
        // are grouped.
        parsed.Setting = SettingWords(identity);
    }
    // Anything left must be both the size and the hash; one without the other fails.
    if (!rest.empty()) {
        if (!NextField(rest, field) || !Keyed(field, "size", value) || !Decimal(value, parsed.FileSize)) return false;
        if (!NextField(rest, field) || !Keyed(field, "hash", value) || value.size() != 16 || !rest.empty()) return false;
        for (const char c : value) {
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) return false;
            // Each digit moves the earlier ones up four bits: "1f" gives 1, then 1 * 16 + 15 = 31.
            // Sixteen digits fill the 64 bits exactly.
            parsed.FileHash = parsed.FileHash << 4 | static_cast<uint64_t>(digit);
        }
        parsed.HasFileCheck = true;
    }
    result = std::move(parsed);
    return true;
}

}  // namespace zirk
