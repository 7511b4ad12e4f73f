/*
 * Checks whether the grid, and the panel if wanted, fit the terminal, then centres them as one
 * block; a terminal that is too small gets no positions.
 */
#include "platform/terminal/terminal_layout.h"

#include "host/side_panel.h"
#include "render/screen_buffer.h"

namespace zirk {

uint16_t NeededColumns(bool insistOnPanel) { return insistOnPanel ? ScreenColumns + PanelColumns : ScreenColumns; }

TerminalLayout LayOutTerminal(uint16_t columns, uint16_t rows, bool showPanel, bool insistOnPanel) {
    TerminalLayout layout = {};
    layout.TooSmall = columns < NeededColumns(insistOnPanel) || rows < ScreenRows;
    if (layout.TooSmall) return layout;
    layout.PanelShown = showPanel && columns - ScreenColumns >= PanelColumns;
    const int blockColumns = ScreenColumns + (layout.PanelShown ? PanelColumns : 0);
    // An odd spare column or row goes to the right or the bottom: 5 spare rows put the top at 2.
    const auto left = static_cast<uint16_t>((columns - blockColumns) / 2);
    const auto top = static_cast<uint16_t>((rows - ScreenRows) / 2);
    layout.Panel = {left, top};
    layout.Grid = {static_cast<uint16_t>(layout.PanelShown ? left + PanelColumns : left), top};
    return layout;
}

}  // namespace zirk
