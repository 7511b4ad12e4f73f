/*
 * Checks the side panel cell by cell: a player record is composed into a grid of characters and
 * colours, and rows or cells are read back against written text. MidGame supplies a record with a
 * closed section, one under way and others not begun. The rest covers the clock's agreement with
 * the report, a finished game and values beyond their ranges.
 */
#include "host/side_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "state/player_state.h"
#include "host/report.h"

namespace zirk {
namespace {

// Keeps the trailing spaces, so a stray character at the end of a row is noticed; expected texts
// go through Padded to match.
std::u16string Row(const SidePanel& panel, int row) {
    std::u16string text;
    for (int column = 0; column < PanelColumns; ++column) text += char16_t(panel.Cells[row * PanelColumns + column].Char);
    return text;
}

// Takes the column before the row, the other way round from the cell index below.
uint16_t ColourAt(const SidePanel& panel, int column, int row) {
    return panel.Cells[row * PanelColumns + column].Attributes;
}

// Padded to the panel's width, so that a row's every cell is checked.
std::u16string Padded(const char16_t* text) {
    std::u16string row(text);
    row.resize(PanelColumns, u' ');
    return row;
}

// Level 123 in section 1 at 03:07:30, the first section closed at 01:25:00.
PlayerState MidGame() {
    // Starts from zeros, so sections without a value below count as not begun.
    PlayerState player{};
    player.Level = 123;
    player.Section = 1;
    player.Score = 45678;
    player.Grade = 9;
    player.Clock = {3, 7, 30};
    // In the panel's order AC, ST, SK, RE, RO, CO: 0 shows no medal, 1 Bronze, 2 Silver and 3
    // Gold.
    const uint8_t medals[Medal::Count] = {0, 1, 2, 3, 0, 2};
    for (int i = 0; i < Medal::Count; ++i) player.Medals[i] = medals[i];
    player.Grading.SectionTimes[0] = {1, 25, 0};
    // Equal to the first section's time, so the second section began there. At 03:07:30 it has run
    // 1 minute, 42 seconds and 30 frames, shown as 01:42:50 because the last part is in
    // hundredths: 30 of 60 frames are 50.
    player.Grading.SectionStart = {1, 25, 0};
    return player;
}

TEST(SidePanel, KnownRecordGivesEveryRow) {
    auto panel = std::make_unique<SidePanel>();
    ComposeSidePanel(MidGame(), *panel);
    const struct {
        int row;
        const char16_t* text;
    } rows[] = {
        {PanelRow::LevelLabel, u" LEVEL"},      {PanelRow::LevelLabel + 1, u" 123 / 200"},
        {PanelRow::TimeLabel, u" TIME"},        {PanelRow::TimeLabel + 1, u" 03:07:50"},
        {PanelRow::ScoreLabel, u" SCORE"},      {PanelRow::ScoreLabel + 1, u"  45678"},
        {PanelRow::GradeLabel, u" GRADE"},      {PanelRow::GradeLabel + 1, u" S1"},
        {PanelRow::MedalLabel, u" MEDALS"},     {PanelRow::MedalLabel + 1, u" AC"},
        {PanelRow::MedalLabel + 2, u" ST  Bronze"}, {PanelRow::MedalLabel + 3, u" SK  Silver"},
        {PanelRow::MedalLabel + 4, u" RE  Gold"},   {PanelRow::MedalLabel + 5, u" RO"},
        {PanelRow::MedalLabel + 6, u" CO  Silver"}, {PanelRow::SectionLabel, u" SECTIONS"},
        // Closed, under way (03:07:30 - 01:25:00), not begun.
        // Sections by their number, as --scores and the new-best line name them.
        {PanelRow::SectionLabel + 1, u"   1  01:25:00"}, {PanelRow::SectionLabel + 2, u"   2  01:42:50"},
        {PanelRow::SectionLabel + 3, u"   3"},           {PanelRow::SectionLabel + 4, u"   4"},
        {PanelRow::SectionLabel + 5, u"   5"},           {PanelRow::SectionLabel + 6, u"   6"},
        {PanelRow::SectionLabel + 7, u"   7"},           {PanelRow::SectionLabel + 8, u"   8"},
        {PanelRow::SectionLabel + 9, u"   9"},           {PanelRow::SectionLabel + 10, u"  10"},
    };
    int checked = 0;
    for (int row = 0; row < PanelRows; ++row) {
        // A row missing from the table must be blank, so anything written between the groups fails
        // too.
        const char16_t* expected = u"";
        for (const auto& r : rows) {
            if (r.row == row) expected = r.text;
        }
        // Counts rows with an expected text. If two entries named the same row, the later would
        // hide the earlier and the sum would fall short of the table's length.
        checked += *expected != 0;
        EXPECT_EQ(Row(*panel, row), Padded(expected)) << "row " << row;
    }
    EXPECT_EQ(checked, int(sizeof rows / sizeof rows[0])) << "two expected rows share a row";
}

TEST(SidePanel, ColoursSayWhatIsWonClosedAndUnderWay) {
    auto panel = std::make_unique<SidePanel>();
    ComposeSidePanel(MidGame(), *panel);
    // Columns follow the row texts: in " 123 / 200" the slash is column 5, a medal's name also
    // begins in column 5, and a section's time begins in column 6.
    const struct {
        int column, row;
        uint16_t attributes;
        const char* what;
    } cells[] = {
        {1, PanelRow::LevelLabel, PanelColour::Label, "label"},
        {1, PanelRow::LevelLabel + 1, PanelColour::Value, "level"},
        {5, PanelRow::LevelLabel + 1, PanelColour::Label, "the slash before the section end"},
        {1, PanelRow::TimeLabel + 1, PanelColour::Value, "clock"},
        {1, PanelRow::MedalLabel + 1, PanelColour::Unreached, "a medal not won"},
        {5, PanelRow::MedalLabel + 2, 0x06, "bronze"},
        {5, PanelRow::MedalLabel + 3, 0x07, "silver"},
        {5, PanelRow::MedalLabel + 4, 0x0E, "gold"},
        {6, PanelRow::SectionLabel + 1, PanelColour::Value, "a closed section's time"},
        {6, PanelRow::SectionLabel + 2, PanelColour::Running, "the section under way"},
        {1, PanelRow::SectionLabel + 3, PanelColour::Unreached, "a section not begun"},
        {0, 0, PanelColour::Blank, "blank"},
    };
    for (const auto& c : cells) EXPECT_EQ(ColourAt(*panel, c.column, c.row), c.attributes) << c.what;
}

// The clock is the report's own text, for every frame part.
TEST(SidePanel, ClockReadsAsTheReportWritesIt) {
    auto panel = std::make_unique<SidePanel>();
    PlayerState player{};
    // Goes through all 60 frame values, so a difference in rounding between panel and report
    // cannot hide in one of them.
    for (uint8_t frames = 0; frames < 60; ++frames) {
        player.Clock = {40, 39, frames};
        ComposeSidePanel(player, *panel);
        char16_t report[ReportCapacity];
        FormatReport(player, report);
        const std::u16string text(report);
        const size_t time = text.find(u"Time:\t\t");
        // Stops here if the label is missing, as the position is used for the substring below.
        ASSERT_NE(time, std::u16string::npos);
        // The label with its two tabs is 7 characters long and the time 8; on the panel the time
        // starts after the one-column margin.
        EXPECT_EQ(Row(*panel, PanelRow::TimeLabel + 1).substr(1, 8), text.substr(time + 7, 8)) << int(frames);
    }
}

TEST(SidePanel, FinishedGameClosesTheLastSection) {
    auto panel = std::make_unique<SidePanel>();
    PlayerState player = MidGame();
    player.Level = 999;
    player.Section = 9;
    // Six frames are ten hundredths, hence 00:58:10.
    player.Grading.SectionTimes[9] = {0, 58, 6};
    // With the start equal to the clock no time is running on, and the tenth section shows its
    // stored time in the colour of a closed one.
    player.Grading.SectionStart = player.Clock;
    ComposeSidePanel(player, *panel);
    // The last section ends at 999, not at 1000.
    EXPECT_EQ(Row(*panel, PanelRow::LevelLabel + 1), Padded(u" 999 / 999"));
    EXPECT_EQ(Row(*panel, PanelRow::SectionLabel + 10), Padded(u"  10  00:58:10"));
    EXPECT_EQ(ColourAt(*panel, 6, PanelRow::SectionLabel + 10), PanelColour::Value);
}

// A record out of every range still fills the panel within its margins, and composing
// again over a used panel leaves nothing of the old one.
TEST(SidePanel, OutOfRangeRecordStaysInsideTheMargins) {
    auto panel = std::make_unique<SidePanel>();
    // Fills the panel first, so that leftovers would show when the second record is composed over
    // it.
    ComposeSidePanel(MidGame(), *panel);
    PlayerState player{};
    player.Level = 65535;
    player.Score = 4294967295u;
    player.Grade = 300;
    player.Section = 77;
    player.Clock = {255, 255, 255};
    for (uint8_t& medal : player.Medals) medal = 200;
    ComposeSidePanel(player, *panel);
    // The first and last columns must stay blank even with the longest numbers.
    for (int row = 0; row < PanelRows; ++row) {
        EXPECT_EQ(Row(*panel, row)[0], u' ') << "row " << row;
        EXPECT_EQ(Row(*panel, row)[PanelColumns - 1], u' ') << "row " << row;
    }
    EXPECT_EQ(Row(*panel, PanelRow::LevelLabel + 1), Padded(u" 65535 / 999"));
    EXPECT_EQ(Row(*panel, PanelRow::ScoreLabel + 1), Padded(u" 4294967295"));
    // Grade 300 is shown as S9 and, below, medal value 200 as Gold: values above the range take
    // its highest entry.
    EXPECT_EQ(Row(*panel, PanelRow::GradeLabel + 1), Padded(u" S9"));
    EXPECT_EQ(Row(*panel, PanelRow::MedalLabel + 1), Padded(u" AC  Gold"));
    // Minutes and seconds are written as they are, but the frames are held to 59, which gives 98
    // hundredths; 255 unheld would give 425 and widen the text.
    EXPECT_EQ(Row(*panel, PanelRow::TimeLabel + 1), Padded(u" 255:255:98"));
}

}  // namespace
}  // namespace zirk
