#pragma once
#include <cstdint>
#include <memory>

#include "host/practice.h"
#include "host/side_panel.h"
#include "platform/terminal/output_buffer.h"
#include "results/pace.h"
#include "platform/terminal/terminal_layout.h"
#include "platform/terminal/terminal_write.h"
#include "render/screen_buffer.h"
#include "viewer/viewer_status.h"

namespace zirk {

struct PersonalBests;

// What the terminal shows and how to change it: the terminal's size and where the grid and
// the panel go, the diff of each frame against what is shown, written in one write, and
// the size notice while the terminal is smaller than the game.
class TerminalPresenter {
public:
    explicit TerminalPresenter(TerminalWriter& output);

    // Forgets what was shown: the next frame is drawn whole, from a blank grid.
    void Reset();
    void SetSynchronizedOutput(bool synchronized) { synchronizedOutput_ = synchronized; }
    // The colours the cells are shown in (zirk.conf's palette line); the cells stay the same.
    void SetPalette(Palette palette) { palette_ = palette; }
    // The bests the panel's splits compare with; null: no splits.
    void SetBests(const PersonalBests* bests) { bests_ = bests; }
    // The best game's pace the splits compare with (null: none), and a watched game's own,
    // found in advance (null: the game played, whose pace is observed at each new frame).
    void SetPace(const LevelClocks* best, const LevelClocks* watched) {
        bestPace_ = best;
        watchedPace_ = watched;
    }
    // Reads the terminal's size and lays the grid and the panel out in it.
    // insistOnPanel (--panel): too small without room for the panel.
    void UpdateSize(bool showPanel, bool insistOnPanel = false);
    uint16_t NeededColumns() const { return neededColumns_; }
    uint16_t Columns() const { return columns_; }
    uint16_t Rows() const { return rows_; }
    bool TooSmall() const { return layout_.TooSmall; }
    bool PanelShown() const { return layout_.PanelShown; }
    // A replay being watched: each new frame's panel shows its status in the top rows.
    void ShowViewerStatus(const ViewerStatus& status) {
        viewerStatus_ = status;
        viewerStatusShown_ = true;
    }

    // The terminal's screen was cleared or changed behind our back: all of it again.
    void ScreenLost();
    void RequestFullRepaint() { fullRepaint_ = true; }
    bool FullRepaintWanted() const { return fullRepaint_; }
    // A full repaint between frames waits until a frame has passed since the last one, so
    // that a flood of reasons (focus reports) costs one a frame at most; 0 when due now.
    int MsUntilRepaintDue() const;

    // What the panel shows above the game's values from the next frame on.
    void SetPanelNotes(const PracticeSettings& practice, bool recordFailed) {
        practice_ = practice;
        recordFailed_ = recordFailed;
    }
    // Draws screen where shown is true (the terminal is ours) and it has room; a new frame's
    // grid also brings a new side panel.
    void Present(const ScreenBuffer& screen, bool shown);
    // Draws what is shown again, whole.
    void Repaint(bool shown);
    // The notice, once until the size changes or the screen is lost.
    void ShowSizeNotice(bool insideTmux);

    const ScreenBuffer& Shown() const { return *previous_; }
    // The frame's buffer, for other bytes between frames.
    OutputBuffer& Scratch() { return out_; }

private:
    void WriteOut();

    bool synchronizedOutput_ = false;
    Palette palette_ = Palette::Standard;
    bool fullRepaint_ = true;
    bool noticeShown_ = false;
    int64_t lastFullPaintNs_ = 0;
    uint16_t columns_ = ScreenColumns;
    uint16_t neededColumns_ = ScreenColumns;
    uint16_t rows_ = ScreenRows;
    TerminalLayout layout_ = {false, false, {0, 0}, {0, 0}};
    std::unique_ptr<ScreenBuffer> previous_;  // what the terminal shows now
    const PersonalBests* bests_ = nullptr;
    const LevelClocks* bestPace_ = nullptr;
    const LevelClocks* watchedPace_ = nullptr;
    LevelClocks ownPace_;
    PracticeSettings practice_;
    bool recordFailed_ = false;
    SidePanel panel_ = {};       // composed with the last frame's grid; blank before the first
    SidePanel shownPanel_ = {};  // what the terminal shows now
    bool viewerStatusShown_ = false;
    ViewerStatus viewerStatus_ = {};
    TerminalWriter& output_;
    OutputBuffer out_;
};

}  // namespace zirk
