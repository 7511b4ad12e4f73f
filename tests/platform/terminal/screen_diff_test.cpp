#include "platform/terminal/screen_diff.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "state/player_state.h"
#include "host/side_panel.h"
#include "platform/terminal/output_buffer.h"
#include "platform/terminal/terminal_layout.h"

namespace zirk {
namespace {

// Just enough of a terminal to replay what the diff writes: cursor moves, colours, clear
// and UTF-8 characters. Colours are kept as console attribute words again.
class ModelTerminal {
public:
    // Cells start as character 0, which Write() refuses to store, so a cell that was never written
    // can be told from a written space.
    ModelTerminal(int columns, int rows) : columns_(columns), rows_(rows), cells_(static_cast<size_t>(columns * rows), {0, 0}) {}

    // Cursor and colours carry over from one call to the next, but a sequence or character must be
    // complete within one call. A failed ASSERT in Control() returns only from Control(); the
    // replay goes on, with the test already marked as failed.
    void Write(std::string_view bytes) {
        for (size_t i = 0; i < bytes.size();) {
            if (bytes[i] == '\x1b') {
                ASSERT_LT(i + 1, bytes.size());
                ASSERT_EQ(bytes[i + 1], '[');
                // A byte from 0x40 to 0x7E ends the sequence, so "\x1b[6;11H" gives the parameters
                // "6;11" and the final H.
                size_t end = i + 2;
                while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
                ASSERT_LT(end, bytes.size());
                Control(std::string(bytes.substr(i + 2, end - i - 2)), bytes[end]);
                i = end + 1;
                continue;
            }
            // Decodes UTF-8 of up to three bytes, enough for the 16-bit characters of a cell. E2
            // 96 91 gives 0x2, then 0x96, then 0x2591.
            const auto lead = static_cast<uint8_t>(bytes[i]);
            uint32_t c = lead;
            size_t length = 1;
            if (lead >= 0xE0) {
                c = lead & 0x0F;
                length = 3;
            } else if (lead >= 0xC0) {
                c = lead & 0x1F;
                length = 2;
            }
            ASSERT_LE(i + length, bytes.size());
            for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<uint8_t>(bytes[i + k]) & 0x3F);
            ASSERT_GE(c, 0x20u) << "control character written";
            // Writing the last column leaves the cursor past the edge. The model does not wrap, so
            // the diff has to move the cursor before it writes to the next row.
            ASSERT_LT(column_, columns_) << "written past the right edge";
            cells_[static_cast<size_t>(row_ * columns_ + column_)] = {c, attributes_};
            ++column_;
            i += length;
        }
    }

    CharInfo At(int column, int row) const {
        const Cell& cell = cells_[static_cast<size_t>(row * columns_ + column)];
        return {static_cast<uint16_t>(cell.Char), cell.Attributes};
    }

private:
    struct Cell {
        uint32_t Char;
        uint16_t Attributes;
    };

    // Relies on the red and blue swap being its own inverse: the function that maps console to
    // ANSI also maps back. For 93 the base is 90, 3 becomes 6, and the bright bit makes it 14.
    static uint16_t ConsoleIndex(int sgr, int normal, int bright) {
        const int base = sgr >= bright ? bright : normal;
        return static_cast<uint16_t>(AnsiColourIndex(static_cast<uint8_t>(sgr - base)) | (sgr >= bright ? 8 : 0));
    }

    // Accepts only the two sequences the diff is expected to write, each with exactly two
    // parameters; even a plain colour reset fails. "93;44m" is stored as 0x1E: yellow 14 in the
    // low four bits, blue 1 in the high four.
    void Control(const std::string& parameters, char final) {
        std::vector<int> values;
        size_t start = 0;
        for (size_t semicolon; (semicolon = parameters.find(';', start)) != std::string::npos; start = semicolon + 1) {
            values.push_back(std::stoi(parameters.substr(start, semicolon - start)));
        }
        if (start < parameters.size()) values.push_back(std::stoi(parameters.substr(start)));
        if (final == 'H') {
            ASSERT_EQ(values.size(), 2u);
            // Terminal positions count from 1, cells from 0.
            row_ = values[0] - 1;
            column_ = values[1] - 1;
            ASSERT_TRUE(row_ >= 0 && row_ < rows_ && column_ >= 0 && column_ < columns_);
        } else if (final == 'm') {
            ASSERT_EQ(values.size(), 2u);
            ASSERT_TRUE((values[0] >= 30 && values[0] <= 37) || (values[0] >= 90 && values[0] <= 97));
            ASSERT_TRUE((values[1] >= 40 && values[1] <= 47) || (values[1] >= 100 && values[1] <= 107));
            attributes_ = static_cast<uint16_t>(ConsoleIndex(values[0], 30, 90) | ConsoleIndex(values[1], 40, 100) << 4);
        } else {
            FAIL() << "unexpected control " << parameters << final;
        }
    }

    int columns_;
    int rows_;
    std::vector<Cell> cells_;
    int column_ = 0;
    int row_ = 0;
    uint16_t attributes_ = 0;
};

class ScreenDiff : public ::testing::Test {
protected:
    std::unique_ptr<ScreenBuffer> before = std::make_unique<ScreenBuffer>();
    std::unique_ptr<ScreenBuffer> after = std::make_unique<ScreenBuffer>();
    // Has exactly the promised maximum size, so the overflow check in Diff() tests that bound with
    // every call.
    OutputBuffer out{ScreenDiffMaxBytes};

    void Set(ScreenBuffer& screen, int column, int row, uint16_t c, uint16_t attributes) {
        screen.Cells[row * ScreenColumns + column] = {c, attributes};
    }
    // Returns a copy, because the next call clears the buffer that the view points into.
    std::string Diff(bool full = false, ScreenOrigin origin = {0, 0}) {
        out.Clear();
        AppendScreenDiff(*before, *after, full, origin, out);
        EXPECT_FALSE(out.Overflowed());
        return std::string(out.View());
    }
};

TEST(ScreenColours, ConsoleIndexToAnsiSwapsRedAndBlue) {
    // black, blue, green, cyan, red, magenta, dark yellow, grey
    const uint8_t ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (uint8_t index = 0; index < 8; ++index) EXPECT_EQ(AnsiColourIndex(index), ansi[index]) << int(index);

    const struct {
        uint16_t Attributes;
        const char* Expected;
    } cases[] = {
        {0x03, "\x1b[36;40m"},   // the background: cyan on black
        {0x1E, "\x1b[93;44m"},   // yellow on blue
        {0xC0, "\x1b[30;101m"},  // black on bright red
        {0xF7, "\x1b[37;107m"},
        {0x08, "\x1b[90;40m"},   // dark grey
    };
    for (const auto& c : cases) {
        OutputBuffer out(32);
        AppendColour(c.Attributes, out);
        EXPECT_EQ(out.View(), c.Expected) << c.Attributes;
    }
}

// zirk.conf's palettes give the sixteen console colours other 256-colour codes; the cells
// and the rest of the bytes stay as they are.
TEST(ScreenColours, APaletteChangesOnlyTheColourCodes) {
    const struct {
        uint16_t Attributes;
        Palette Colours;
        const char* Expected;
    } cases[] = {
        {0x0A, Palette::ColourBlind, "\x1b[38;5;39;48;5;16m"},   // a split ahead: blue, not green
        {0x0C, Palette::ColourBlind, "\x1b[38;5;208;48;5;16m"},  // a split behind: orange, not red
        {0x40, Palette::ColourBlind, "\x1b[38;5;16;48;5;166m"},  // a red block: vermillion
        {0x20, Palette::ColourBlind, "\x1b[38;5;16;48;5;36m"},   // a green block: bluish green
        {0x08, Palette::HighContrast, "\x1b[38;5;250;48;5;16m"}, // dark grey made lighter
        {0x1E, Palette::HighContrast, "\x1b[38;5;226;48;5;33m"},
        {0x1E, Palette::Standard, "\x1b[93;44m"},
    };
    for (const auto& c : cases) {
        OutputBuffer out(32);
        AppendColour(c.Attributes, out, c.Colours);
        EXPECT_EQ(out.View(), c.Expected) << c.Attributes;
    }
    // A whole grid's diff in each palette: the same bytes once the colour codes are taken out.
    auto before = std::make_unique<ScreenBuffer>();
    auto after = std::make_unique<ScreenBuffer>();
    for (int i = 0; i < ScreenCellCount; ++i) after->Cells[i] = {uint16_t(i % 3 ? 0x2591 : 'x'), uint16_t(i * 7 % 256)};
    const auto withoutColours = [&](Palette palette) {
        OutputBuffer out(ScreenDiffMaxBytes);
        AppendScreenDiff(*before, *after, true, {0, 0}, out, palette);
        EXPECT_LE(out.Size(), ScreenDiffMaxBytes);
        std::string bytes(out.View());
        std::string kept;
        for (size_t at = 0; at < bytes.size(); ++at) {
            const size_t end = bytes.find('m', at);
            if (bytes.compare(at, 2, "\x1b[") == 0 && end != std::string::npos &&
                bytes.find('H', at) > end) {
                at = end;
                continue;
            }
            kept += bytes[at];
        }
        return kept;
    };
    const std::string standard = withoutColours(Palette::Standard);
    EXPECT_EQ(withoutColours(Palette::ColourBlind), standard);
    EXPECT_EQ(withoutColours(Palette::HighContrast), standard);
}

// Both grids start out equal, hence the empty first result. Column 10, row 5 is addressed as 6;11,
// and W, V and U carry no colour sequence because 0x1F is still set from Z. T differs only above
// the low eight bits, so nothing is written for it.
TEST_F(ScreenDiff, WritesOnlyTheRunsThatChanged) {
    EXPECT_EQ(Diff(), "");

    Set(*after, 10, 5, 'X', 0x1E);
    Set(*after, 11, 5, 'Y', 0x1E);   // same run, same colour
    Set(*after, 12, 5, 'Z', 0x1F);   // same run, new colour
    Set(*after, 14, 5, 'W', 0x1F);   // a gap: a new run
    Set(*after, 79, 5, 'V', 0x1F);   // the last column ...
    Set(*after, 0, 6, 'U', 0x1F);    // ... and the next row need their own moves
    Set(*after, 5, 7, 'T', 0x00F1);  // only the colour bits count
    Set(*before, 5, 7, 'T', 0x80F1);
    EXPECT_EQ(Diff(), "\x1b[6;11H\x1b[93;44mXY\x1b[97;44mZ\x1b[6;15HW\x1b[6;80HV\x1b[7;1HU");
}

TEST_F(ScreenDiff, CharactersGoOutAsUtf8AndControlsAsSpaces) {
    const struct {
        uint16_t Char;
        const char* Expected;
    } cases[] = {
        {0x0000, " "}, {0x0007, " "}, {0x001B, " "}, {0x009B, " "}, {'A', "A"},
        {0x00B7, "\xc2\xb7"}, {0x2591, "\xe2\x96\x91"}, {0x2554, "\xe2\x95\x94"}, {0xD800, "\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        *before = ScreenBuffer{};
        *after = ScreenBuffer{};
        // The same colour on both sides, so the character alone makes the cell differ, even where
        // it ends up as a space.
        Set(*before, 0, 0, 'q', 0x07);
        Set(*after, 0, 0, c.Char, 0x07);
        EXPECT_EQ(Diff(), std::string("\x1b[1;1H\x1b[37;40m") + c.Expected) << c.Char;
    }
}

// Replaying the bytes on a terminal that showed the old grid leaves exactly the new one,
// for random changes, at an offset in a larger terminal.
TEST_F(ScreenDiff, ReplayedOnATerminalGivesTheNewGrid) {
    constexpr int Columns = 100;
    constexpr int Rows = 60;
    const ScreenOrigin origin = {10, 5};
    const uint16_t characters[] = {' ', 0x2591, 0x2554, 'R', 0x00B7, 0};
    // A fixed seed makes each run repeat the same changes. The low bits of such a generator repeat
    // after short periods, so next() drops eight of them.
    uint32_t state = 7;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (int i = 0; i < ScreenCellCount; ++i) before->Cells[i] = {characters[next() % 6], uint16_t(next() & 0xFF)};
    *after = *before;
    ModelTerminal terminal(Columns, Rows);
    // Both grids are equal here and a plain diff would be empty; only the full repaint brings the
    // blank model to the starting picture.
    terminal.Write(Diff(true, origin));

    for (int round = 0; round < 20; ++round) {
        const int changes = static_cast<int>(next() % 600);
        for (int k = 0; k < changes; ++k) {
            // May hit a cell twice or give it the value it already had, so rounds also contain
            // changes that cancel out.
            after->Cells[next() % ScreenCellCount] = {characters[next() % 6], uint16_t(next() & 0xFF)};
        }
        terminal.Write(Diff(false, origin));
        for (int row = 0; row < ScreenRows; ++row) {
            for (int column = 0; column < ScreenColumns; ++column) {
                const CharInfo expected = after->Cells[row * ScreenColumns + column];
                const CharInfo shown = terminal.At(origin.Column + column, origin.Row + row);
                // Character 0 goes out as a space, so that is what the terminal shows for it.
                ASSERT_EQ(shown.Char, expected.Char == 0 ? u' ' : expected.Char) << column << "," << row;
                ASSERT_EQ(shown.Attributes, expected.Attributes) << column << "," << row;
            }
        }
        *before = *after;
    }
}

// The panel beside the grid in a 130-column terminal, drawn as the terminal host draws
// them: each block lands in its own columns only, and a panel that changed between two
// frames rewrites only its own changed cells.
TEST_F(ScreenDiff, SidePanelBesideTheGridNeverWritesIntoIt) {
    constexpr int Columns = 130;
    const TerminalLayout layout = LayOutTerminal(Columns, ScreenRows, true);
    ASSERT_TRUE(layout.PanelShown);
    ClearToBackground(*after);
    auto shown = std::make_unique<SidePanel>();
    auto next = std::make_unique<SidePanel>();
    PlayerState player{};
    player.Clock = {0, 59, 59};
    ComposeSidePanel(player, *next);
    ModelTerminal terminal(Columns, ScreenRows);

    // Reads the grid and the panel as they are when it is called, so the next panel must be
    // composed before the check. Columns that belong to neither block must still be unwritten,
    // which catches output that strays into the gap or the margins.
    const auto expectScreen = [&](const char* when) {
        for (int row = 0; row < ScreenRows; ++row) {
            for (int column = 0; column < Columns; ++column) {
                const int inGrid = column - layout.Grid.Column;
                const int inPanel = column - layout.Panel.Column;
                CharInfo expected = {0, 0};  // never written
                if (inGrid >= 0 && inGrid < ScreenColumns) expected = after->Cells[row * ScreenColumns + inGrid];
                if (inPanel >= 0 && inPanel < PanelColumns) expected = next->Cells[row * PanelColumns + inPanel];
                const CharInfo cell = terminal.At(column, row);
                ASSERT_TRUE(cell.Char == expected.Char && cell.Attributes == expected.Attributes)
                    << when << ": column " << column << ", row " << row;
            }
        }
    };
    out.Clear();
    // The grid and the panel go into the same buffer one after the other, each with its own
    // origin, and are replayed as one frame.
    AppendScreenDiff(*before, *after, true, layout.Grid, out);
    AppendCellDiff(shown->Cells, next->Cells, PanelColumns, PanelRows, true, layout.Panel, out);
    terminal.Write(out.View());
    expectScreen("full repaint");

    *shown = *next;
    player.Clock = {1, 0, 0};  // 00:59:98 becomes 01:00:00
    ComposeSidePanel(player, *next);
    out.Clear();
    // The grid is not diffed again, so the check that follows also shows that the panel's update
    // left it alone. The clock starts at column 19: its first 0 and the colons stay, so 1, 00 and
    // 00 each get their own move, to columns 20, 22 and 25. Colour is sent once per row here, as
    // the two rows differ in it.
    AppendCellDiff(shown->Cells, next->Cells, PanelColumns, PanelRows, false, layout.Panel, out);
    terminal.Write(out.View());
    expectScreen("the next frame");
    // Only the digits that changed, in the clock's row and the row of the section under way.
    EXPECT_EQ(out.View(), "\x1b[11;20H\x1b[97;40m1\x1b[11;22H00\x1b[11;25H00"
                          "\x1b[28;25H\x1b[37;40m1\x1b[28;27H00\x1b[28;30H00");
}

TEST_F(ScreenDiff, WorstFullRepaintFitsTheBound) {
    // Neighbours never share a colour, not even across a row's end, so each cell needs its own
    // colour sequence: 9 bytes for 0xFF, 8 for 0x77, plus 3 for the character.
    for (int i = 0; i < ScreenCellCount; ++i) after->Cells[i] = {0x2591, uint16_t(i % 2 ? 0xFF : 0x77)};
    // The far origin gives every cursor move five-digit coordinates.
    const std::string bytes = Diff(true, {65000, 65000});
    EXPECT_LE(bytes.size(), ScreenDiffMaxBytes);
    // A lower limit as well, so the test cannot pass on a repaint that skipped cells or colours.
    EXPECT_GT(bytes.size(), 4000u * (3 + 8));  // every cell with its colour
}

}  // namespace
}  // namespace zirk
