#pragma once
#include <cstdint>

#include "platform/terminal/screen_diff.h"

namespace zirk {

// Where the grid and the side panel go in a terminal of a given size.
struct TerminalLayout {
    bool TooSmall;     // less than the grid: nothing but the size notice is shown
    bool PanelShown;   // asked for, and at least PanelColumns free beside the grid
    ScreenOrigin Grid;
    ScreenOrigin Panel;  // meaningful only when PanelShown
};

// The grid is centred; with the panel, the panel and the grid side by side (the panel on
// the left, next to player 0's well) are centred as one block.
// insistOnPanel (--panel): narrower than the grid and the panel is too small.
TerminalLayout LayOutTerminal(uint16_t columns, uint16_t rows, bool showPanel, bool insistOnPanel = false);

// The columns a terminal needs: the grid's, and the panel's too when it is insisted on.
uint16_t NeededColumns(bool insistOnPanel);

}  // namespace zirk
