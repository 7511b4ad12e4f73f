#pragma once
#include <cstdint>
#include <memory>

#include "host/console_host.h"
#include "platform/terminal/report_log.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_options.h"
#include "platform/terminal/terminal_ownership.h"
#include "platform/terminal/terminal_presenter.h"
#include "platform/terminal/terminal_write.h"
#include "render/screen_buffer.h"
#include "viewer/watch_replay.h"

namespace zirk {

// The console host for POSIX terminals. It joins the rooms that do the work: the terminal's
// ownership (modes, the alternate screen, giving it back, stop and continue), its input (the
// read loop, the key decoder, held keys), and its presenting (the diff of each frame and the
// side panel from Players[0] as the last frame left it, in one write). Here are the frame's
// pacing, the signals served between reads, the hold while the terminal is too small, and
// the report box with its choice to play again. Watching a replay, the keys steer the viewer
// and its status shows in the panel's top rows, or in the title where there is no panel.
class TerminalHost final : public ConsoleHost, public ViewerConsole {
public:
    TerminalHost();
    explicit TerminalHost(TerminalOptions options);
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    static bool StandardStreamsAreTerminals();

    void Open() override;
    void Close() override;
    uint32_t GetTickCount() override;
    void WaitForFrame() override;
    void SampleKeys() override;
    void Present(const ScreenBuffer& screen) override;
    void ShowReport(const char16_t* text) override;
    void KeepReport(const char16_t* text) override;
    void KeepNote(const char* line) override;
    bool PlayAgain() override;
    PracticeSettings Practice() const override;
    const ViewerCommands& ViewerKeys() const override { return viewerKeys_; }
    void ShowViewerStatus(const ViewerStatus& status) override;

private:
    void DetectTerminal();
    // The first-run screen, until Enter or Space starts the game (Escape or a stop: Running 0).
    void ShowFirstRun();
    void TakeTerminal(bool askForSize);
    void Suspend();

    // Reads what has arrived, waiting up to timeoutMs (-1: until something happens),
    // then deals with signals that came meanwhile.
    void PumpInput(int timeoutMs);
    void PumpAvailableInput(int64_t untilNs);
    void ServiceSignals();

    // Paused (the game, or a replay being watched) with no key, event or sequence on its
    // way: a frame could only show the same again, so the wait sleeps until an event.
    bool IdleUntilAnEvent() const;

    void UpdateSize() { presenter_.UpdateSize(options_.ShowPanel, options_.InsistOnPanel); }
    void HoldWhileTooSmall();
    void RepaintNow() { presenter_.Repaint(ownership_.Taken()); }
    bool RepaintWaiting() const {
        return presenter_.FullRepaintWanted() && ownership_.Taken() && !presenter_.TooSmall();
    }

    // Performance-counter state, as the console keeps it.
    bool HasPerformanceCounter = false;
    int64_t CounterFrequency = 0;
    int64_t LastFrameCount = 0;

    bool open_ = false;
    bool escapePending_ = false;  // an Escape while held back, for the next frame's controls
    bool waitingForFrame_ = false;  // reading between frames, a Present to come
    bool recordFailureShown_ = false;  // the record's first failed write is in the title and panel

    TerminalOptions options_;
    ViewerCommands viewerKeys_;
    bool watching_ = false;  // a viewer's status came: the title shows it where the panel does not
    ViewerStatus viewerStatus_ = {};
    TerminalWriter output_;
    TerminalWriter errors_;
    TerminalOwnership ownership_;
    TerminalInput input_;
    TerminalPresenter presenter_;
    std::unique_ptr<ScreenBuffer> reportScreen_;
    ReportLog reports_;
};

}  // namespace zirk
