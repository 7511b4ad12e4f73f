#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "host/console_host.h"
#include "platform/windows/console_keys.h"
#include "host/side_panel.h"
#include "platform/windows/console_options.h"
#include "platform/windows/frame_sleep.h"
#include "platform/windows/win32.h"
#include "results/pace.h"
#include "viewer/watch_replay.h"

namespace zirk {

// The game's native home: a private 80 by 50 screen buffer of the Windows console,
// paced by the performance counter and asleep between frames (FrameSleep), keys read
// straight from the keyboard and from the console's key events. Watching a replay, the keys steer the viewer and the title shows
// where the replay is.
class WindowsConsoleHost final : public ConsoleHost, public ViewerConsole {
public:
    WindowsConsoleHost() = default;
    explicit WindowsConsoleHost(ConsoleOptions options);
    WindowsConsoleHost(const WindowsConsoleHost&) = delete;
    WindowsConsoleHost& operator=(const WindowsConsoleHost&) = delete;
    ~WindowsConsoleHost() override;

    // Also asks the player, once the window is sized, whether to play in a window too
    // small for the grid; a No leaves Running at 0.
    void Open() override;
    void Close() override;
    uint32_t GetTickCount() override;
    void WaitForFrame() override;
    void SampleKeys() override;
    void Present(const ScreenBuffer& screen) override;
    // The whole stack, every block visible, in the console behind the report's box.
    void ShowReport(const char16_t* text) override;
    // Printed on the console the game was started from once it is back.
    void KeepNote(const char* line) override;
    const ViewerCommands& ViewerKeys() const override { return viewerKeys_; }
    // In the title, and with --panel in the panel's top rows too.
    void ShowViewerStatus(const ViewerStatus& status) override;

    // The width of the console with --panel: the grid and the panel side by side.
    static constexpr int WideColumns = ScreenColumns + PanelColumns;

    PracticeSettings Practice() const override;

    // Runs on a thread of the system's: its only effect on the game is clearing Running.
    // With HoldCloseUntilClosed it then waits (a bounded time) for Close, as the process
    // ends when it returns, and wakes a frame waiting for an input event.
    static BOOL WINAPI OnConsoleControl(DWORD event);
    // How long a close event may hold the process: less than the 5 s the system allows.
    static constexpr DWORD CloseHoldMs = 4000;

    HANDLE StandardOutput = nullptr;
    HANDLE StandardInput = nullptr;
    HANDLE Screen = nullptr;
    bool HasPerformanceCounter = false;
    int64_t CounterFrequency = 0;
    int64_t LastFrameCount = 0;
    DWORD SavedInputMode = 0;
    COORD BufferSize = {0, 0};
    CONSOLE_CURSOR_INFO CursorInfo = {0, FALSE};
    // The buffer shown before Open, opened as CONOUT$: where standard output follows
    // the active buffer (or is redirected), it cannot bring the old screen back.
    HANDLE PreviousScreen = nullptr;

private:
    void ClearFields();
    // Reads every input record waiting, without waiting: key events into the keys, control
    // events and viewer commands kept for the next sample.
    void ReadWaitingInput();
    void TakeRecords(const INPUT_RECORD* records, DWORD count);
    // Paused (the game, or a replay being watched) with no key or event on its way.
    bool IdleUntilAnEvent() const;
    void PresentWithPanel(const ScreenBuffer& screen);
    // The game's title, with the practice settings and, once it failed, the record's note.
    void ShowTitle();
    bool IsOpen = false;
    bool recordFailureShown_ = false;
    ConsoleOptions options_;
    ConsoleKeys keys_{DefaultKeyBindings()};
    FrameSleep frameSleep_;  // with no fine sleep the wait spins, as it always did
    // What the records read since the last sample hold, for the next one.
    ControlEvents pendingControls_;
    ViewerCommands pendingViewer_;
    bool inputSinceSample_ = false;
    DWORD recordsThisFrame_ = 0;  // records looked at since the last sample
    bool titlePaused_ = false;  // the title says "Paused"
    // --panel: the panel and the grid, row by row, as one write.
    CharInfo wide_[WideColumns * ScreenRows] = {};
    SidePanel panel_ = {};
    LevelClocks ownPace_;  // the game played: its clock at each level, observed at each Present
    std::string notes_;
    ViewerCommands viewerKeys_;
    bool watching_ = false;  // a viewer's status came: the panel shows it too
    ViewerStatus viewerStatus_ = {};
    char16_t shownTitle_[ViewerTitleCapacity] = {};
    // Set while an open host holds close events, until its Close: the one thing the
    // control handler's thread reads besides Running. Never closed, as a handler may
    // still be waiting on it.
    static std::atomic<HANDLE> ClosedEvent;
};

}  // namespace zirk
