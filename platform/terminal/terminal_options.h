#pragma once

namespace zirk {

// What the player chose for the terminal game, read from the command line before the
// terminal is touched.
struct TerminalOptions {
    bool ShowPanel = true;  // the side panel, where the terminal has room for it (--no-panel)
};

}  // namespace zirk
