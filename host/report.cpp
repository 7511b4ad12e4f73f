#include "host/report.h"

#include <iterator>

#include "state/player_state.h"

namespace zirk {

const char16_t ReportCaption[] = u"ZIRK Game Over";

namespace {

// Appends to a fixed buffer; whatever would not fit (one unit kept for the terminating
// zero) is cut off rather than written past the end.
template <size_t Capacity>
class ReportWriter {
public:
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
        for (int pad = count; pad < minDigits; ++pad) Unit(u'0');
        while (count > 0) Unit(digits[--count]);
    }
    size_t Finish() {
        text_[length_] = 0;
        return length_;
    }

private:
    char16_t (&text_)[Capacity];
    size_t length_ = 0;
};

// Out-of-range levels and grades would read past the tables: they show as the highest.
const char16_t* MedalName(uint8_t level) { return MedalNames[level <= GoldMedal ? level : GoldMedal]; }

}  // namespace

size_t FormatClock(const GameClock& clock, char16_t (&text)[ClockTextCapacity]) {
    const uint8_t frames = clock.Frames < 60 ? clock.Frames : 59;
    ReportWriter out(text);
    out.Number(clock.Minutes, 2);
    out.Unit(u':');
    out.Number(clock.Seconds, 2);
    out.Unit(u':');
    out.Number(FrameHundredths[frames], 2);
    return out.Finish();
}

size_t FormatReport(const PlayerState& player, char16_t (&text)[ReportCapacity]) {
    const uint16_t grade = player.Grade <= GradeCap ? player.Grade : GradeCap;
    const char16_t gradeText[3] = {GradeNames[grade][0], GradeNames[grade][1], 0};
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
    return out.Finish();
}

}  // namespace zirk
