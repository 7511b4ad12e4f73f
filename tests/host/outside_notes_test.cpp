/*
 * Checks the texts that surround the game: the practice and failed-record notes in the side panel,
 * and the lines for the title and a failed record. The notes are composed over a panel that
 * already holds the game's values, so the tests also look at rows that must stay as they were.
 */
#include "host/outside_notes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "state/player_state.h"

namespace zirk {
namespace {

// Trailing spaces are cut, so expected rows are written without padding and a blank row reads as
// an empty string.
std::u16string Row(const SidePanel& panel, int row) {
    std::u16string text;
    for (int column = 0; column < PanelColumns; ++column) text += char16_t(panel.Cells[row * PanelColumns + column].Char);
    while (!text.empty() && text.back() == u' ') text.pop_back();
    return text;
}

// The notes above the game's values, for each choice of settings and a failed record.
TEST(OutsideNotes, PanelNamesThePracticeAndAFailedRecord) {
    // A start level of 0 adds no "from" row. Without "visible" the level moves up to row 1 instead
    // of leaving a gap.
    const struct {
        PracticeSettings practice;
        bool recordFailed;
        const char16_t* rows[5];  // rows 0 to 4; row 3 is the pause's
    } cases[] = {
        {{}, false, {u"", u"", u"", u"", u""}},
        {{true, 0}, false, {u" PRACTICE", u" visible", u"", u"", u""}},
        {{false, 900}, false, {u" PRACTICE", u" from 900", u"", u"", u""}},
        {{true, 500}, true, {u" PRACTICE", u" visible", u" from 500", u"", u" RECORD FAILED"}},
        {{}, true, {u"", u"", u"", u"", u" RECORD FAILED"}},
    };
    for (const auto& c : cases) {
        auto panel = std::make_unique<SidePanel>();
        PlayerState player{};
        ComposeSidePanel(player, *panel);
        // Comes after ComposeSidePanel, because the notes are laid over a panel already filled.
        ComposePanelNotes(c.practice, c.recordFailed, *panel);
        for (int row = 0; row <= 4; ++row) EXPECT_EQ(Row(*panel, row), c.rows[row]) << "row " << row;
        EXPECT_EQ(Row(*panel, PanelRow::LevelLabel), u" LEVEL") << "the game's rows stay";
    }
    auto panel = std::make_unique<SidePanel>();
    ComposePanelNotes({true, 100}, true, *panel);
    // Column 1 is the first letter, as column 0 is the blank margin.
    EXPECT_EQ(panel->Cells[NoteRow::Practice * PanelColumns + 1].Attributes, NoteColour::Practice);
    EXPECT_EQ(panel->Cells[NoteRow::RecordFailed * PanelColumns + 1].Attributes, NoteColour::RecordFailed);
}

// A game from 500 never played the sections before it: they show no time, unlike a real
// game's closed sections.
TEST(OutsideNotes, SectionsBeforeAPracticeStartHaveNoTime) {
    PlayerState player{};
    player.Level = 523;
    player.Section = 5;
    // SectionStart stays zero, so the section under way counts the whole clock: 00:40:00 for the
    // sixth.
    player.Clock = {0, 40, 0};
    auto panel = std::make_unique<SidePanel>();
    ComposeSidePanel(player, *panel);
    for (int section = 0; section < 5; ++section) {
        // The row offset is one more than the index: section 0 stands right below the label and
        // reads "1".
        EXPECT_EQ(Row(*panel, PanelRow::SectionLabel + 1 + section), u"   " + std::u16string(1, static_cast<char16_t>(u'1' + section)));
        EXPECT_EQ(panel->Cells[(PanelRow::SectionLabel + 1 + section) * PanelColumns + 1].Attributes,
                  PanelColour::Unreached);
    }
    EXPECT_EQ(Row(*panel, PanelRow::SectionLabel + 6), u"   6  00:40:00") << "the section under way";
}

TEST(OutsideNotes, TitleTextsNameTheSettingsAndTheWholeFile) {
    EXPECT_EQ(PracticeTitleText({}), "");
    EXPECT_EQ(PracticeTitleText({true, 0}), "PRACTICE visible");
    EXPECT_EQ(PracticeTitleText({true, 700}), "PRACTICE visible from 700");
    // A long path, quotes included, has to come back whole in the message.
    const std::string path = "\"/a/folder/with/a/long/name/over/thirty-two/bytes/game.keys\"";
    EXPECT_EQ(RecordFailedText(path, "No space left on device"),
              "the record " + path + " cannot be written: No space left on device; the game goes on unrecorded");
}

}  // namespace
}  // namespace zirk
