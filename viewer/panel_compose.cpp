/*
 * Builds the side panel from the player's state, then adds the notes, the pause mark, the bests
 * and the viewer's status in that order. Null Bests or Viewer skips its step, and a null pace
 * becomes LevelClocks::None().
 */
#include "viewer/panel_compose.h"

#include "host/outside_notes.h"
#include "results/splits.h"

namespace zirk {

void ComposePanel(const PlayerState& player, const PanelParts& parts, SidePanel& panel) {
    ComposeSidePanel(player, panel);
    ComposePanelNotes(parts.Practice, parts.RecordFailed, panel);
    if (parts.Paused) MarkSidePanelPaused(panel);
    if (parts.Bests != nullptr) {
        ComposeBests(player, *parts.Bests, parts.OwnPace != nullptr ? *parts.OwnPace : LevelClocks::None(),
                     parts.BestPace != nullptr ? *parts.BestPace : LevelClocks::None(), panel);
    }
    if (parts.Viewer != nullptr) DrawViewerStatus(*parts.Viewer, panel);
}

}  // namespace zirk
