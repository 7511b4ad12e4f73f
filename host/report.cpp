/*
 * Formats a player's result as UTF-16 text: grade, level, score, clock and medals. FormatReport
 * builds the whole through ReportWriter and takes the grade and the clock from FormatGrade and
 * FormatClock, which can also be called alone. A grade, medal or frame count past the end of its
 * table is lowered to the last entry before the lookup.
 */
#include "host/report.h"

#include <iterator>

#include "state/player_state.h"

namespace zirk {

// Has external linkage although const, because report.h declares it extern first.
const char16_t ReportCaption[] = u"ZIRK Game Over";

namespace {

// Single-character grades carry a leading space so that every grade is two wide.
constexpr char16_t GradeNames[][2] = {
    {u' ', u'9'},  // 0
    {u' ', u'8'},  // 1
    {u' ', u'7'},  // 2
    {u' ', u'6'},  // 3
    {u' ', u'5'},  // 4
    {u' ', u'4'},  // 5
    {u' ', u'3'},  // 6
    {u' ', u'2'},  // 7
    {u' ', u'1'},  // 8
    {u'S', u'1'},  // 9
    {u'S', u'2'},  // 10
    {u'S', u'3'},  // 11
    {u'S', u'4'},  // 12
    {u'S', u'5'},  // 13
    {u'S', u'6'},  // 14
    {u'S', u'7'},  // 15
    {u'S', u'8'},  // 16
    {u'S', u'9'},  // 17
};
static_assert(std::size(GradeNames) == GradeCap + 1,
              "GradeNames needs a name for every grade, 0 to GradeCap");

constexpr const char16_t* MedalNames[] = {
    u"None",
    u"Bronze",
    u"Silver",
    u"Gold",
};
static_assert(std::size(MedalNames) == GoldMedal + 1,
              "MedalNames needs a name for every medal, none to gold");

// Appends to a fixed buffer; whatever would not fit (one unit kept for the terminating
// zero) is cut off rather than written past the end.
template <size_t Capacity>
class ReportWriter {
public:
    // Keeps a reference to the caller's array, whose size gives Capacity. The text has no
    // terminating zero until Finish is called.
    explicit ReportWriter(char16_t (&text)[Capacity]) : text_(text) {}

    void Unit(char16_t unit) {
        if (length_ < Capacity - 1) text_[length_++] = unit;
    }
    void Text(const char16_t* zeroTerminated) {
        while (*zeroTerminated != 0) Unit(*zeroTerminated++);
    }
    // Decimal, at least minDigits wide with leading zeros (%d is width 1, %02d width 2).
    void Number(uint32_t value, int minDigits) {
        char16_t digits[MaxDecimalUnits];
        int count = DecimalUnitsReversed(value, digits);
        // The digits arrive last first, so the padding goes out before them and they are read
        // backwards: 7 with minDigits 2 gives "07". A value of 0 still has one digit.
        for (int pad = count; pad < minDigits; ++pad) Unit(u'0');
        while (count > 0) Unit(digits[--count]);
    }
    size_t Finish() {
        // Within the array even when text was cut off, because Unit stops length_ at Capacity - 1.
        text_[length_] = 0;
        return length_;
    }

private:
    char16_t (&text_)[Capacity];
    size_t length_ = 0;
};

}  // namespace

const char16_t* MedalName(uint8_t level) { return MedalNames[level <= GoldMedal ? level : GoldMedal]; }

void FormatGrade(uint16_t grade, char16_t (&text)[GradeTextCapacity]) {
    // The last grade, 17, shows as "S9", and so does anything above it.
    const uint16_t shown = grade <= GradeCap ? grade : GradeCap;
    text[0] = GradeNames[shown][0];
    text[1] = GradeNames[shown][1];
    text[2] = 0;
}

size_t FormatClock(const GameClock& clock, char16_t (&text)[ClockTextCapacity]) {
    // At most 59, the last index of FrameHundredths. Minutes 7, seconds 5 and 30 frames give
    // "07:05:50", as entry 30 is 50.
    const uint8_t frames = clock.Frames < ClockBase ? clock.Frames : ClockBase - 1;
    ReportWriter out(text);
    out.Number(clock.Minutes, 2);
    out.Unit(u':');
    out.Number(clock.Seconds, 2);
    out.Unit(u':');
    out.Number(FrameHundredths[frames], 2);
    return out.Finish();
}

size_t FormatReport(const PlayerState& player, char16_t (&text)[ReportCapacity]) {
    // The grade and the clock get buffers of their own because Text copies from a zero-terminated
    // string.
    char16_t gradeText[GradeTextCapacity];
    FormatGrade(player.Grade, gradeText);
    char16_t clockText[ClockTextCapacity];
    FormatClock(player.Clock, clockText);

    ReportWriter out(text);
    out.Text(u"Grade:\t\t");
    out.Text(gradeText);
    out.Text(u"\nLevel:\t\t");
    out.Number(player.Level, 1);
    out.Text(u"\nScore:\t\t");
    out.Number(player.Score, 1);
    out.Text(u"\nTime:\t\t");
    out.Text(clockText);
    out.Text(u"\nMedal AllClear:\t");
    out.Text(MedalName(player.Medals[Medal::AllClear]));
    out.Text(u"\nMedal SectionTime:\t");
    out.Text(MedalName(player.Medals[Medal::SectionTime]));
    out.Text(u"\nMedal SKill:\t");
    out.Text(MedalName(player.Medals[Medal::SKill]));
    out.Text(u"\nMedal REcovery:\t");
    out.Text(MedalName(player.Medals[Medal::REcovery]));
    out.Text(u"\nMedal ROtate:\t");
    out.Text(MedalName(player.Medals[Medal::ROtate]));
    out.Text(u"\nMedal COmbo:\t");
    out.Text(MedalName(player.Medals[Medal::COmbo]));
    // The length leaves out the terminating zero, and no line break follows the last medal.
    return out.Finish();
}

}  // namespace zirk
