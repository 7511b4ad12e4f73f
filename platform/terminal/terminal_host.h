#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <termios.h>

#include "host/console_host.h"
#include "host/side_panel.h"
#include "platform/terminal/held_keys.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/output_buffer.h"
#include "platform/terminal/screen_diff.h"
#include "platform/terminal/terminal_options.h"
#include "render/screen_buffer.h"
#include "viewer/watch_replay.h"

namespace zirk {

// The console host for POSIX terminals: raw input, the alternate screen, the kitty
// keyboard protocol where the terminal has it, and a diff of the grid written once per
// frame. Signals end, suspend or resize the game as the console's events would. Where
// the terminal has room, each Present also draws the side panel from Players[0] as the
// last frame left it, through the same diff and in the same write.
// Watching a replay, the keys steer the viewer and the status shows in the panel's bottom
// rows, or in the title where there is no panel.
class TerminalHost final : public ConsoleHost, public ViewerConsole, private KeyEventSink {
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
    bool PlayAgain() override;
    const ViewerCommands& ViewerKeys() const override { return viewerKeys_; }
    void ShowViewerStatus(const ViewerStatus& status) override;

private:
    static constexpr int FrameRecordLimit = 8;  // events looked at per frame; the rest are dropped
    static constexpr size_t ReadChunk = 4096;
    static constexpr size_t ReportsReserved = 4096;  // a few games' reports before any allocation

    void OnKeyEvent(const KeyEvent& event) override;

    void DetectTerminal();
    void BuildRestoreBytes();
    void TakeTerminal(bool askForSize);
    void AppendTitle();
    void GiveTerminalBack();
    void Suspend();

    // Reads what has arrived, waiting up to timeoutMs (-1: until something happens),
    // then deals with signals that came meanwhile.
    void PumpInput(int timeoutMs);
    void PumpAvailableInput();
    void ServiceSignals();
    void InputClosed();

    void UpdateSize();
    void HoldWhileTooSmall();
    void RepaintNow();
    void WriteAll(const char* bytes, size_t count);
    void WriteBuffer() { WriteAll(out_.Data(), out_.Size()); }
    void ShowTitleIfChanged();
    void ShowViewerTitle();
    void AddReport(const char16_t* text);

    // Performance-counter state, as the console keeps it.
    bool HasPerformanceCounter = false;
    int64_t CounterFrequency = 0;
    int64_t LastFrameCount = 0;

    bool open_ = false;
    bool tookOver_ = false;  // Open found a terminal and changed its modes
    bool taken_ = false;  // the terminal is in our modes and shows our screen
    bool inputClosed_ = false;
    bool detecting_ = false;
    bool kitty_ = false;
    bool insideTmux_ = false;
    bool synchronizedOutput_ = false;
    bool resizeAsked_ = false;
    uint16_t originalColumns_ = 0;
    uint16_t originalRows_ = 0;
    uint16_t columns_ = ScreenColumns;
    uint16_t rows_ = ScreenRows;
    bool tooSmall_ = false;
    bool noticeShown_ = false;
    bool needFullRepaint_ = true;
    ScreenOrigin origin_ = {0, 0};
    bool panelShown_ = false;
    ScreenOrigin panelOrigin_ = {0, 0};
    termios rawTermios_ = {};

    TerminalOptions options_;
    ViewerCommands viewerKeys_;
    bool viewerStatusShown_ = false;  // a status came: the panel's bottom rows or the title show it
    ViewerStatus viewerStatus_ = {};
    char16_t viewerTitle_[ViewerTitleCapacity] = {};  // the title shown, while watching without the panel
    bool titleStepping_ = false;  // the title shows step mode

    // Set by the key events of the current wait.
    bool escapeSeen_ = false;
    bool escapePending_ = false;  // an Escape while held back, for the next frame's controls
    bool dismissSeen_ = false;
    bool playAgainChosen_ = false;
    bool suspendSeen_ = false;
    KeyEvent records_[FrameRecordLimit] = {};
    int recordCount_ = 0;

    KeyDecoder decoder_;
    HeldKeys held_;
    std::unique_ptr<ScreenBuffer> previous_;       // what the terminal shows now
    std::unique_ptr<ScreenBuffer> reportScreen_;
    SidePanel panel_ = {};       // composed with the last frame's grid; blank before the first
    SidePanel shownPanel_ = {};  // what the terminal shows now
    OutputBuffer out_;
    uint8_t readBuffer_[ReadChunk] = {};
    std::string reports_;  // every game's report as UTF-8, in order, printed at Close
};

}  // namespace zirk
