#pragma once
#include <cstdint>

#include "viewer/replay_viewer.h"
#include "viewer/viewer_status.h"

namespace zirk {

class ConsoleHost;

// What a console adds for watching a replay: the viewer's keys, and a place outside the grid
// for the status (the side panel's top rows, or the title).
class ViewerConsole {
public:
    // The viewer's commands that came with the last SampleKeys, in order.
    virtual const ViewerCommands& ViewerKeys() const = 0;
    // Called before each Present with the status of the frame about to be shown.
    virtual void ShowViewerStatus(const ViewerStatus& status) = 0;

protected:
    ~ViewerConsole() = default;
};

// The program's replay: the console opened, the game played through once for its snapshots,
// then one shown frame per frame wait, the viewer's commands applied and the grid presented,
// until the player's Escape, a stop, or the game played into its last frame: the report box
// after a game over, else the report kept (KeepReport). The console is closed on every way
// out; an exception gets one line on standard error. Returns the exit status, 0 or 1.
int WatchReplayAsProgram(ConsoleHost& host, ViewerConsole& console, ReplayViewer& viewer);

}  // namespace zirk
