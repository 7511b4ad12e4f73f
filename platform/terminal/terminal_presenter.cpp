/*
 * Draws a frame by comparing its grid and panel with the copies of what was shown last, and sends
 * the differences in one write. UpdateSize sets the layout that Present draws in, and Repaint
 * hands the stored grid back to Present to have it drawn whole. A wish for a full repaint stays in
 * fullRepaint_ until a Present that really draws.
 */
#include "platform/terminal/terminal_presenter.h"

#include <cstring>

#include <sys/ioctl.h>
#include <unistd.h>

#include "state/game_records.h"
#include "state/player_state.h"
#include "host/frame_pacing.h"
#include "host/running.h"
#include "host/outside_notes.h"
#include "platform/terminal/escape_sequences.h"
#include "results/splits.h"
#include "platform/terminal/monotonic_clock.h"
#include "platform/terminal/screen_diff.h"
#include "platform/terminal/size_notice.h"
#include "viewer/panel_compose.h"

namespace zirk {
namespace {

// The largest frame: synchronized-output brackets, a clear, every cell of grid and panel.
constexpr size_t OutputCapacity = ScreenDiffMaxBytes + CellDiffMaxBytes(PanelCellCount) + 256;

}  // namespace

TerminalPresenter::TerminalPresenter(TerminalWriter& output)
    : previous_(std::make_unique<ScreenBuffer>()), output_(output), out_(OutputCapacity) {}

void TerminalPresenter::Reset() { std::memset(previous_.get(), 0, sizeof(ScreenBuffer)); }

void TerminalPresenter::UpdateSize(bool showPanel, bool insistOnPanel) {
    winsize size = {};
    uint16_t columns = ScreenColumns;
    uint16_t rows = ScreenRows;
    // Output that is no terminal, or one that reports a zero size, counts as exactly the grid's
    // size.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        columns = size.ws_col;
        rows = size.ws_row;
    }
    if (columns != columns_ || rows != rows_) ScreenLost();
    columns_ = columns;
    rows_ = rows;
    layout_ = LayOutTerminal(columns, rows, showPanel, insistOnPanel);
    neededColumns_ = zirk::NeededColumns(insistOnPanel);
}

void TerminalPresenter::ScreenLost() {
    fullRepaint_ = true;
    noticeShown_ = false;
}

void TerminalPresenter::Present(const ScreenBuffer& screen, bool shown) {
    // Only a new frame's grid brings a new panel: a repaint shows the panel of the grid it
    // repaints, also in step mode, and also when the panel was hidden meanwhile.
    const bool newFrame = &screen != previous_.get();
    if (newFrame) {
        // Observed before the panel is composed, since parts may point at ownPace_; a repaint does
        // not observe the same frame twice.
        ownPace_.Observe(Players[0]);
        PanelParts parts{practice_, recordFailed_, Paused, bests_, viewerStatusShown_ ? &viewerStatus_ : nullptr};
        parts.OwnPace = watchedPace_ != nullptr ? watchedPace_ : &ownPace_;
        parts.BestPace = bestPace_;
        ComposePanel(Players[0], parts, panel_);
    }
    if (!shown || layout_.TooSmall) {
        // A frame that is not drawn is still kept, so a later Repaint shows the newest grid. The
        // copy then no longer matches the terminal, hence the full repaint.
        if (newFrame) *previous_ = screen;
        fullRepaint_ = true;
        return;
    }
    out_.Clear();
    if (synchronizedOutput_) out_.Append(Escapes::BeginSynchronized);
    // Measured after the opening bracket, so a frame without differences counts as unchanged and
    // writes nothing, not even empty brackets.
    const size_t start = out_.Size();
    if (fullRepaint_) out_.Append(Escapes::ClearScreen);
    AppendScreenDiff(*previous_, screen, fullRepaint_, layout_.Grid, out_, palette_);
    if (layout_.PanelShown) {
        AppendCellDiff(shownPanel_.Cells, panel_.Cells, PanelColumns, PanelRows, fullRepaint_, layout_.Panel, out_,
                       palette_);
        shownPanel_ = panel_;
    }
    const bool changed = out_.Size() != start;
    if (fullRepaint_) lastFullPaintNs_ = MonotonicNs();
    if (synchronizedOutput_) out_.Append(Escapes::EndSynchronized);
    if (changed) WriteOut();
    if (newFrame) *previous_ = screen;
    fullRepaint_ = false;
}

void TerminalPresenter::Repaint(bool shown) {
    if (!shown || layout_.TooSmall) return;
    fullRepaint_ = true;
    Present(*previous_, shown);
}

int TerminalPresenter::MsUntilRepaintDue() const {
    const int64_t due = lastFullPaintNs_ + NanosecondsPerSecond / FramesPerSecond;
    const int64_t left = due - MonotonicNs();
    // Rounded up, so the caller does not wake just before the time and find it not yet due: 2.3 ms
    // left gives 3.
    return left > 0 ? static_cast<int>(left / NanosecondsPerMillisecond) + 1 : 0;
}

void TerminalPresenter::ShowSizeNotice(bool insideTmux) {
    if (noticeShown_) return;
    out_.Clear();
    AppendSizeNotice(columns_, rows_, insideTmux, out_, neededColumns_);
    WriteOut();
    noticeShown_ = true;
}

void TerminalPresenter::WriteOut() { output_.Write(out_.Data(), out_.Size()); }

}  // namespace zirk
