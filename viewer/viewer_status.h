#pragma once
#include <cstddef>
#include <cstdint>

#include "state/clock.h"

namespace zirk {

class ReplayViewer;
struct SidePanel;

// Where a watched replay is, as the line outside the grid shows it.
struct ViewerStatus {
    bool Paused;
    int SpeedIndex;     // into SpeedQuarters
    bool Revealing;
    GameClock Clock;    // the game's clock at the frame shown
    GameClock Total;    // and at the last frame
    uint32_t Frame;
    uint32_t LastFrame;
    bool Scanned;  // every snapshot taken: a paused viewer has nothing to do until a key
};

// The status of the frame shown: the viewer's, with the clock from player 0's record.
ViewerStatus StatusOf(const ReplayViewer& viewer);

// One line for a title: "REPLAY 2x 01:23:45 / 05:00:00 frame 5025 of 18000", "paused"
// in place of the speed, and " hidden shown" while revealing; zero-terminated.
constexpr int ViewerTitleCapacity = 96;
size_t FormatViewerTitle(const ViewerStatus& status, char16_t (&text)[ViewerTitleCapacity]);

// The same in the side panel's top rows, above the level: "REPLAY" with the speed or
// "paused", then one item a row.
constexpr int ViewerPanelFirstRow = 0;
constexpr int ViewerPanelRows = 6;
void DrawViewerStatus(const ViewerStatus& status, SidePanel& panel);

}  // namespace zirk
