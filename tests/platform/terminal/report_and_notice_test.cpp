/*
 * Checks three pieces of text: the key release notice as a plain string, the report box as cells
 * drawn into a screen grid, and the size notice as terminal escape sequences. The box tests clear
 * a grid, draw into it and read whole rows back as strings, so a position found in a row is also a
 * screen column. The size notice tests compare the raw bytes first, then strip the cursor moves to
 * compare only the wrapped lines. The report test also goes through the global player records,
 * which it resets before it formats a report.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/init_player.h"
#include "host/main_loop.h"
#include "host/report.h"
#include "state/game_records.h"
#include "platform/terminal/key_release_notice.h"
#include "platform/terminal/output_buffer.h"
#include "platform/terminal/report_box.h"
#include "platform/terminal/size_notice.h"

namespace zirk {
namespace {

// Cells lie row after row, and each gives exactly one char16_t, so an index into the returned
// string is the column on screen. The row is not checked: it must be from 0 to ScreenRows - 1.
std::u16string Row(const ScreenBuffer& screen, int row) {
    std::u16string text;
    for (int column = 0; column < ScreenColumns; ++column) text += char16_t(screen.Cells[row * ScreenColumns + column].Char);
    return text;
}

// Searches from the top and gives the first match, or -1 if no single row holds the whole text;
// text broken over two rows is not found.
int RowContaining(const ScreenBuffer& screen, const std::u16string& text) {
    for (int row = 0; row < ScreenRows; ++row) {
        if (Row(screen, row).find(text) != std::u16string::npos) return row;
    }
    return -1;
}

// The notice after a game without key releases: whole phrases on lines of 80 columns at
// most, the advice that fits where the game ran.
TEST(KeyReleaseNotice, LinesFitEightyColumnsBrokenBetweenWords) {
    const struct {
        bool InsideTmux, SlowEscapeTime;
        const char* Names;  // a phrase only this notice has
        size_t Lines;
    } cases[] = {
        {false, false, "Alacritty 0.13+ report them", 5},
        {true, false, "tmux passes no releases on.", 4},
        {true, true, "set -sg escape-time 10 makes Escape quick in tmux.", 5},
    };
    for (const auto& c : cases) {
        const std::string notice = KeyReleaseNotice(c.InsideTmux, c.SlowEscapeTime);
        SCOPED_TRACE(notice);
        EXPECT_NE(notice.find(c.Names), std::string::npos);
        EXPECT_NE(notice.find("xset r rate 180 40"), std::string::npos) << "the command on one line";
        size_t lines = 0;
        // Steps from break to break. The assertion on the break must end the test at once: npos +
        // 1 wraps to 0, and the loop would start over without end.
        for (size_t start = 0; start < notice.size(); ++lines) {
            const size_t end = notice.find('\n', start);
            ASSERT_NE(end, std::string::npos) << "the last line ends with a break";
            const std::string line = notice.substr(start, end - start);
            EXPECT_LE(line.size(), NoticeColumns) << line;
            // The empty check comes first because front() and back() need at least one character.
            EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ') << line;
            start = end + 1;
        }
        EXPECT_EQ(lines, c.Lines);
    }
}

TEST(ReportBox, CentredBoxWithCaptionTextAndKeys) {
    auto screen = std::make_unique<ScreenBuffer>();
    // The box covers only part of the grid, so the background has to be laid first; the checks
    // beside and below the frame look for its shade character.
    ClearToBackground(*screen);
    DrawReportBox(*screen, u"ZIRK Game Over", u"Grade:\t\t 9\nLevel:\t\t123\nMedal SectionTime:\tSilver", CloseKeys);

    const int top = RowContaining(*screen, u" ZIRK Game Over ");
    const int grade = RowContaining(*screen, u"Grade:");
    const int keys = RowContaining(*screen, CloseKeys);
    // Row would index before the grid with -1, so a missing caption ends the test here.
    ASSERT_GE(top, 0);
    EXPECT_EQ(grade, top + 2);
    EXPECT_EQ(RowContaining(*screen, u"Level:"), top + 3);
    EXPECT_EQ(keys, top + 6);
    // Nine rows: the frame with the caption, a blank one, three of text, a blank one, the keys,
    // one more and the bottom frame at top + 8. On 50 rows the box would start at (50 - 9) / 2 =
    // 20.
    EXPECT_EQ(top, (ScreenRows - 9) / 2);

    // Tabs stop every ten columns, counted from the start of the text.
    const std::u16string gradeRow = Row(*screen, grade);
    const size_t textStart = gradeRow.find(u"Grade:");
    // "Grade:" is 6 long, so its two tabs lead to 10 and then 20; the value's own leading space
    // puts the 9 at 21. "Medal SectionTime:" is 18 long and reaches 20 with one tab.
    EXPECT_EQ(gradeRow.substr(textStart, 22), u"Grade:               9");
    EXPECT_EQ(Row(*screen, grade + 2).substr(textStart, 26), u"Medal SectionTime:  Silver");

    // Symmetric in the middle of the screen, framed, the rest of the grid untouched.
    const std::u16string topRow = Row(*screen, top);
    const size_t left = topRow.find(u'\u250C');
    const size_t right = topRow.find(u'\u2510');
    ASSERT_NE(left, std::u16string::npos);
    ASSERT_NE(right, std::u16string::npos);
    // Centred within a column either way: the margins left and right differ by at most one.
    const int leftMargin = static_cast<int>(left);
    const int rightMargin = ScreenColumns - 1 - static_cast<int>(right);
    EXPECT_LE(std::abs(leftMargin - rightMargin), 1) << left << " " << right;
    EXPECT_EQ(topRow[left - 1], u'\u2591');
    EXPECT_EQ(Row(*screen, top + 8)[left], u'\u2514');
    EXPECT_EQ(Row(*screen, top + 9)[left], u'\u2591');
}

// A whole report as the game writes it: in the box every line's value starts in one column,
// the medals' too.
TEST(ReportBox, EveryValueOfAReportLinesUpInTheBoxAndThePrintedText) {
    ResetGameGlobals();
    Players[0] = InitPlayer(0, 0, 0);
    Players[0].Medals[1] = 2;
    char16_t report[ReportCapacity];
    FormatReport(Players[0], report);
    // Each line's value: what follows its last tab.
    std::vector<std::u16string> values;
    // A last line without a break is taken whole and ends the loop, while a break at the very end
    // adds no empty line. In a line without a tab, rfind gives npos, and npos + 1 is 0, so the
    // whole line counts as the value.
    for (std::u16string_view text = report; !text.empty();) {
        const size_t end = text.find(u'\n');
        const std::u16string_view line = text.substr(0, end);
        values.emplace_back(line.substr(line.rfind(u'\t') + 1));
        text = end == std::u16string_view::npos ? std::u16string_view{} : text.substr(end + 1);
    }
    ASSERT_EQ(values.size(), 10u);

    auto screen = std::make_unique<ScreenBuffer>();
    ClearToBackground(*screen);
    DrawReportBox(*screen, u"ZIRK Game Over", report, CloseKeys);
    const int first = RowContaining(*screen, u"Grade:");
    ASSERT_GE(first, 0);
    const size_t textStart = Row(*screen, first).find(u"Grade:");
    for (size_t line = 0; line < values.size(); ++line) {
        // Offset 20 is the second tab stop. Only as many characters as the value has are compared,
        // so the padding and frame to its right do not matter.
        EXPECT_EQ(Row(*screen, first + static_cast<int>(line)).substr(textStart + 20, values[line].size()), values[line])
            << "box line " << line;
    }
}

TEST(ReportBox, TextTooLargeForTheScreenIsCutOff) {
    std::u16string text;
    // Too large both ways: 200 letters and three tabs reach column 230, on 80 lines. The frame's
    // corners must then land on the grid's first and last cells, with the keys still visible.
    for (int line = 0; line < 80; ++line) text += std::u16string(200, u'x') + u"\t\t\t\n";
    auto screen = std::make_unique<ScreenBuffer>();
    ClearToBackground(*screen);
    DrawReportBox(*screen, u"ZIRK Game Over", text.c_str(), PlayAgainKeys);
    EXPECT_EQ(Row(*screen, 0)[0], u'\u250C');
    EXPECT_EQ(Row(*screen, ScreenRows - 1)[ScreenColumns - 1], u'\u2518');
    EXPECT_GE(RowContaining(*screen, PlayAgainKeys), 0);
}

TEST(SizeNotice, NamesBothSizesCentredAndCutToTheScreen) {
    const struct {
        uint16_t Columns;
        uint16_t Rows;
        const char* Expected;
    } cases[] = {
        {60, 20,
         "\x1b[0m\x1b[2J\x1b[97;40m\x1b[9;18HThis terminal is 60 x 20.\x1b[10;21HZIRK needs 80 x 50."
         "\x1b[11;13HEnlarge it, or press Escape to quit.\x1b[0m"},
        {10, 2, "\x1b[0m\x1b[2J\x1b[97;40m\x1b[1;4HThis\x1b[2;2Hterminal\x1b[0m"},
        {0, 0, "\x1b[0m\x1b[2J"},
    };
    // Positions count from 1. At 60 x 20 the first line has 25 characters, so it starts at (60 -
    // 25) / 2 + 1 = 18, and three lines start at row (20 - 3) / 2 + 1 = 9. At 10 x 2 only the
    // first two wrapped lines fit; at 0 x 0 just the reset and clear remain.
    for (const auto& c : cases) {
        OutputBuffer out(512);
        AppendSizeNotice(c.Columns, c.Rows, false, out);
        EXPECT_EQ(out.View(), c.Expected);
    }
    // --panel: the width with the panel is the one asked for.
    OutputBuffer out(512);
    // 90 columns would satisfy the usual 80 but not 96, so the width is what falls short here.
    AppendSizeNotice(90, 50, false, out, 96);
    EXPECT_NE(out.View().find("ZIRK needs 96 x 50 with its panel (--panel)."), std::string_view::npos) << out.View();
}

// The lines of the notice as a terminal of that size shows them, top to bottom.
std::vector<std::string> NoticeLines(uint16_t columns, uint16_t rows, bool insideTmux) {
    OutputBuffer out(2048);
    AppendSizeNotice(columns, rows, insideTmux, out);
    std::vector<std::string> lines;
    const std::string text(out.View());
    // Each line follows a cursor move ending in H and runs to the next escape. Searching on from
    // that escape finds the next move's own H before any H in the text. The closing reset has
    // none, which ends the loop; without the colour sequence the result is empty.
    for (size_t move = text.find("H", text.find("\x1b[97;40m")); move != std::string::npos;) {
        const size_t end = text.find("\x1b[", move);
        lines.push_back(text.substr(move + 1, end - move - 1));
        move = text.find("H", end);
    }
    return lines;
}

TEST(SizeNotice, WrapsItsWordsToAnyWidth) {
    // "Enlarge it, or press Escape to" is exactly 30 characters, so it fits at 30 columns and
    // loses "to" at 29. At 3 columns a longer word is split, and the third row is the last one
    // shown. The tmux advice appears at 80 x 49, one row short, but not at 40 x 49, where the
    // width is too small as well.
    const struct {
        uint16_t Columns;
        uint16_t Rows;
        bool InsideTmux;
        std::vector<std::string> Lines;
    } cases[] = {
        {30, 20, false, {"This terminal is 30 x 20.", "ZIRK needs 80 x 50.", "Enlarge it, or press Escape to", "quit."}},
        {29, 20, false, {"This terminal is 29 x 20.", "ZIRK needs 80 x 50.", "Enlarge it, or press Escape", "to quit."}},
        {12, 20, false, {"This", "terminal is", "12 x 20.", "ZIRK needs", "80 x 50.", "Enlarge it,", "or press", "Escape to", "quit."}},
        {3, 3, false, {"Thi", "s", "ter"}},
        // tmux's status line: only when it is what keeps the game out.
        {80, 49, true, {"This terminal is 80 x 49.", "ZIRK needs 80 x 50.",
                        "tmux's status line takes a row: set -g status off gives it back.",
                        "Enlarge it, or press Escape to quit."}},
        {40, 49, true, {"This terminal is 40 x 49.", "ZIRK needs 80 x 50.", "Enlarge it, or press Escape to quit."}},
        {80, 49, false, {"This terminal is 80 x 49.", "ZIRK needs 80 x 50.", "Enlarge it, or press Escape to quit."}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = NoticeLines(c.Columns, c.Rows, c.InsideTmux);
        EXPECT_EQ(lines, c.Lines) << c.Columns << " x " << c.Rows;
        for (const std::string& line : lines) EXPECT_LE(line.size(), c.Columns) << line;
    }
}

}  // namespace
}  // namespace zirk
