#pragma once
#include "host/practice.h"
#include "host/side_panel.h"
#include "results/best_results.h"
#include "results/pace.h"
#include "state/player_state.h"
#include "viewer/viewer_status.h"

namespace zirk {

// What a home shows in its side panel besides the game's values.
struct PanelParts {
    PracticeSettings Practice;             // the game's settings, named in the notes
    bool RecordFailed = false;             // the record's file takes no more
    bool Paused = false;
    const PersonalBests* Bests = nullptr;  // the bests and splits; null for none
    const ViewerStatus* Viewer = nullptr;  // the viewer's status while watching; null else
    // The splits' pace: this game's clock at each level it reached, and the best game's;
    // null for none (then no split is shown).
    const LevelClocks* OwnPace = nullptr;
    const LevelClocks* BestPace = nullptr;
};

// The side panel of every home, in one order: the game's values, the notes, the paused
// mark, the bests, the viewer's status (each later part writes over the rows it shares
// with an earlier one). Reads only; no allocation, so it may run every frame.
void ComposePanel(const PlayerState& player, const PanelParts& parts, SidePanel& panel);

}  // namespace zirk
