#include "host/side_panel.h"

#include "state/clock.h"
#include "state/player_state.h"
#include "host/report.h"
#include "rules/scoring.h"

namespace zirk {

const uint16_t MedalColours[4] = {
    PanelColour::Unreached,  // not won
    0x06,                    // bronze: dark yellow
    0x07,                    // silver: grey
    0x0E,                    // gold: yellow
};
static_assert(sizeof(MedalColours) / sizeof(MedalColours[0]) == 4,
              "MedalColours needs a colour for none, bronze, silver and gold");

const char16_t MedalShortNames[6][3] = {
    u"AC",  // AllClear
    u"ST",  // SectionTime
    u"SK",  // SKill
    u"RE",  // REcovery
    u"RO",  // ROtate
    u"CO",  // COmbo
};
static_assert(sizeof(MedalShortNames) / sizeof(MedalShortNames[0]) == Medal::Count,
              "MedalShortNames needs a name for every medal (Medal::Count)");

namespace {

constexpr int ContentLeft = 1;
constexpr int ContentEnd = PanelColumns - 1;  // one past the last column written
constexpr int LevelDigits = 3;
constexpr int ScoreDigits = 6;
// A section's number stands where a level's digits do, so its time lines up with the level's.
constexpr int SectionNumberDigits = LevelDigits;

// Writes along one row of the panel from a column on; whatever would pass the right
// margin is cut off.
class PanelWriter {
public:
    PanelWriter(SidePanel& panel, int row, uint16_t attributes)
        : row_(panel.Cells + row * PanelColumns), attributes_(attributes) {}

    PanelWriter& Colour(uint16_t attributes) {
        attributes_ = attributes;
        return *this;
    }
    PanelWriter& Unit(char16_t unit) {
        if (column_ < ContentEnd) row_[column_++] = CharInfo{unit, attributes_};
        return *this;
    }
    PanelWriter& Text(const char16_t* zeroTerminated) {
        while (*zeroTerminated != 0) Unit(*zeroTerminated++);
        return *this;
    }
    // Decimal, right-aligned in at least width columns.
    PanelWriter& Number(uint32_t value, int width) {
        char16_t digits[MaxDecimalUnits];
        int count = DecimalUnitsReversed(value, digits);
        for (int pad = count; pad < width; ++pad) Unit(u' ');
        while (count > 0) Unit(digits[--count]);
        return *this;
    }
    PanelWriter& Clock(const GameClock& clock) {
        char16_t text[ClockTextCapacity];
        FormatClock(clock, text);
        return Text(text);
    }

private:
    CharInfo* row_;
    uint16_t attributes_;
    int column_ = ContentLeft;
};

// A record out of range shows its highest value rather than reading past a table.
uint16_t Clamped(uint16_t value, uint16_t highest) { return value < highest ? value : highest; }

void ComposeMedals(const PlayerState& player, SidePanel& panel) {
    for (int medal = 0; medal < Medal::Count; ++medal) {
        const uint8_t level = static_cast<uint8_t>(Clamped(player.Medals[medal], GoldMedal));
        PanelWriter row(panel, PanelRow::MedalLabel + 1 + medal, MedalColours[level]);
        row.Text(MedalShortNames[medal]);
        if (level > 0) row.Text(u"  ").Text(MedalName(level));
    }
}

// Sections go by their number from 1, as every list of them names them. A closed section
// shows its time, the one under way the time it has run so far, and a later one (or one a
// practice game skipped) only its number.
void ComposeSections(const PlayerState& player, SidePanel& panel) {
    const uint16_t current = Clamped(player.Section, SectionCount - 1);
    for (int section = 0; section < SectionCount; ++section) {
        const bool closed = section < current || player.Level >= SectionEnd[section];
        const bool underWay = !closed && section == current;
        // A played section takes time; one a practice game started after has none to show.
        const bool played = closed && ClockFrames(player.Grading.SectionTimes[section]) != 0;
        PanelWriter row(panel, PanelRow::SectionLabel + 1 + section,
                        played || underWay ? PanelColour::Label : PanelColour::Unreached);
        row.Number(static_cast<uint32_t>(section + 1), SectionNumberDigits).Text(u"  ");
        if (played) row.Colour(PanelColour::Value).Clock(player.Grading.SectionTimes[section]);
        if (underWay) row.Colour(PanelColour::Running).Clock(ClockDifference(player.Clock, player.Grading.SectionStart));
    }
}

}  // namespace

void ComposeSidePanel(const PlayerState& player, SidePanel& panel) {
    for (CharInfo& cell : panel.Cells) cell = CharInfo{u' ', PanelColour::Blank};

    const uint16_t section = Clamped(player.Section, SectionCount - 1);
    PanelWriter(panel, PanelRow::LevelLabel, PanelColour::Label).Text(u"LEVEL");
    PanelWriter(panel, PanelRow::LevelLabel + 1, PanelColour::Value)
        .Number(player.Level, LevelDigits)
        .Colour(PanelColour::Label)
        .Text(u" / ")
        .Number(SectionEnd[section], LevelDigits);

    PanelWriter(panel, PanelRow::TimeLabel, PanelColour::Label).Text(u"TIME");
    PanelWriter(panel, PanelRow::TimeLabel + 1, PanelColour::Value).Clock(player.Clock);

    PanelWriter(panel, PanelRow::ScoreLabel, PanelColour::Label).Text(u"SCORE");
    PanelWriter(panel, PanelRow::ScoreLabel + 1, PanelColour::Value).Number(player.Score, ScoreDigits);

    char16_t gradeText[GradeTextCapacity];
    FormatGrade(player.Grade, gradeText);
    PanelWriter(panel, PanelRow::GradeLabel, PanelColour::Label).Text(u"GRADE");
    PanelWriter(panel, PanelRow::GradeLabel + 1, PanelColour::Value).Text(gradeText);

    PanelWriter(panel, PanelRow::MedalLabel, PanelColour::Label).Text(u"MEDALS");
    ComposeMedals(player, panel);
    PanelWriter(panel, PanelRow::SectionLabel, PanelColour::Label).Text(u"SECTIONS");
    ComposeSections(player, panel);
}

void MarkSidePanelPaused(SidePanel& panel) { PanelWriter(panel, PanelPausedRow, PanelColour::Value).Text(u"PAUSED"); }

}  // namespace zirk
