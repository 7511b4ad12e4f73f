#include "platform/terminal/terminal_layout.h"

#include <gtest/gtest.h>

#include "host/side_panel.h"

namespace zirk {
namespace {

TEST(TerminalLayout, PanelOnlyWhereItFitsBesideTheGrid) {
    const struct {
        uint16_t columns, rows;
        bool showPanel;
        bool tooSmall, panelShown;
        uint16_t gridColumn, gridRow, panelColumn;
    } cases[] = {
        {80, 50, true, false, false, 0, 0, 0},     // exactly the grid: as without a panel
        {95, 50, true, false, false, 7, 0, 0},     // 15 columns free: one too few
        {96, 50, true, false, true, 16, 0, 0},     // 16 free: panel and grid fill the width
        {130, 50, true, false, true, 33, 0, 17},   // the block of 96 centred
        {131, 55, true, false, true, 33, 2, 17},   // odd leftovers go right and down
        {130, 50, false, false, false, 25, 0, 0},  // turned off: the grid centred as ever
        {79, 50, true, true, false, 0, 0, 0},
        {130, 49, true, true, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const TerminalLayout layout = LayOutTerminal(c.columns, c.rows, c.showPanel);
        const std::string what = std::to_string(c.columns) + " x " + std::to_string(c.rows) +
                                 (c.showPanel ? "" : ", panel off");
        EXPECT_EQ(layout.TooSmall, c.tooSmall) << what;
        EXPECT_EQ(layout.PanelShown, c.panelShown) << what;
        EXPECT_EQ(layout.Grid.Column, c.gridColumn) << what;
        EXPECT_EQ(layout.Grid.Row, c.gridRow) << what;
        if (!c.panelShown) continue;
        EXPECT_EQ(layout.Panel.Column, c.panelColumn) << what;
        EXPECT_EQ(layout.Panel.Row, c.gridRow) << what;
        // Side by side, inside the terminal, never overlapping.
        EXPECT_EQ(layout.Panel.Column + PanelColumns, layout.Grid.Column) << what;
        EXPECT_LE(layout.Grid.Column + ScreenColumns, c.columns) << what;
    }
}

// --panel: a terminal without room for the panel is too small, one with room as ever.
TEST(TerminalLayout, APanelInsistedOnNeedsItsColumns) {
    EXPECT_EQ(NeededColumns(false), ScreenColumns);
    EXPECT_EQ(NeededColumns(true), ScreenColumns + PanelColumns);
    EXPECT_TRUE(LayOutTerminal(95, 50, true, true).TooSmall);
    EXPECT_FALSE(LayOutTerminal(95, 50, true, false).TooSmall);
    const TerminalLayout wide = LayOutTerminal(96, 50, true, true);
    EXPECT_FALSE(wide.TooSmall);
    EXPECT_TRUE(wide.PanelShown);
    EXPECT_EQ(wide.Grid.Column, PanelColumns);
}

}  // namespace
}  // namespace zirk
