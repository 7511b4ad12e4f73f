#include "platform/windows/windows_console_host.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

#include "state/input_state.h"
#include "state/player_state.h"
#include "host/key_record.h"
#include "host/outside_notes.h"
#include "host/record_health.h"
#include "host/report.h"
#include "host/running.h"
#include "platform/windows/console_events.h"
#include "platform/windows/pacing.h"
#include "platform/windows/record_file.h"
#include "platform/windows/window_fit.h"
#include "render/screen_buffer.h"
#include "results/splits.h"
#include "viewer/panel_compose.h"
#include "viewer/stack_reveal.h"

namespace zirk {

static_assert(sizeof(CharInfo) == sizeof(CHAR_INFO), "CharInfo must have the layout of CHAR_INFO");
static_assert(offsetof(CharInfo, Char) == offsetof(CHAR_INFO, Char),
              "CharInfo must have the layout of CHAR_INFO");
static_assert(offsetof(CharInfo, Attributes) == offsetof(CHAR_INFO, Attributes),
              "CharInfo must have the layout of CHAR_INFO");
static_assert(sizeof(wchar_t) == sizeof(char16_t), "a cell's char16_t is written as a wchar_t");

namespace {

constexpr wchar_t ConsoleTitle[] = L"ZIRK Console \"20G Invisible Master Mode\"";
constexpr UINT ReportBoxStyle = MB_SYSTEMMODAL | MB_ICONINFORMATION;  // 0x1040
static_assert(ReportBoxStyle == 0x1040,
              "the report's message box is system-modal with the information icon (0x1040)");
constexpr DWORD TextModeBuffer = CONSOLE_TEXTMODE_BUFFER;
constexpr DWORD WindowedDisplay = 2;
constexpr DWORD MaxInputRecords = 8;
static_assert(MaxInputRecords <= ControlEvents::Capacity, "every record looked at may be a control event");

bool AsyncKeyDown(uint16_t virtualKey) { return GetAsyncKeyState(virtualKey) < 0; }

// The grid must stay as the game draws it, so a pause shows itself in the title.
constexpr wchar_t PausedTitle[] = L" - Paused";

// Failed calls hand back INVALID_HANDLE_VALUE; the host keeps null for "no handle".
HANDLE UsableOrNull(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// A buffer cannot be made smaller than its window: a new buffer whose window is wider
// or taller than the grid gets its window cut down to the grid first.
void SetBufferSize(HANDLE screen, COORD size) {
    if (SetConsoleScreenBufferSize(screen, size)) return;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen, &info)) return;
    const SHORT width = std::min<SHORT>(info.srWindow.Right - info.srWindow.Left + 1, size.X);
    const SHORT height = std::min<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1, size.Y);
    const SMALL_RECT window = {0, 0, static_cast<SHORT>(width - 1), static_cast<SHORT>(height - 1)};
    SetConsoleWindowInfo(screen, TRUE, &window);
    SetConsoleScreenBufferSize(screen, size);
}

// Windows Terminal keeps its tab's size, so the window may show less than the grid:
// the player is told so and may decline to play clipped. No console, no question.
bool PlayerPlaysIn(HANDLE screen) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (screen == nullptr || !GetConsoleScreenBufferInfo(screen, &info)) return true;
    wchar_t notice[WindowNoticeCapacity];
    if (WindowFitsGrid(info.srWindow, notice)) return true;
    return !PlayerDeclines(MessageBoxW(nullptr, notice, WindowNoticeCaption, WindowNoticeStyle));
}

}  // namespace

std::atomic<HANDLE> WindowsConsoleHost::ClosedEvent{nullptr};

WindowsConsoleHost::WindowsConsoleHost(ConsoleOptions options)
    : options_(std::move(options)), keys_(options_.Keys) {}

WindowsConsoleHost::~WindowsConsoleHost() { Close(); }

void WindowsConsoleHost::ClearFields() {
    StandardOutput = nullptr;
    StandardInput = nullptr;
    Screen = nullptr;
    HasPerformanceCounter = false;
    CounterFrequency = 0;
    LastFrameCount = 0;
    SavedInputMode = 0;
    BufferSize = {0, 0};
    CursorInfo = {0, FALSE};
    Keys[0] = 0;
    Keys[1] = 0;
    PreviousScreen = nullptr;
    pendingControls_.Clear();
    pendingViewer_.Clear();
    inputSinceSample_ = false;
    recordsThisFrame_ = 0;
}

void WindowsConsoleHost::Open() {
    ClearFields();
    recordFailureShown_ = false;
    ShowTitle();

    HANDLE process = GetCurrentProcess();
    DWORD_PTR processMask = 0;
    DWORD_PTR systemMask = 0;
    if (GetProcessAffinityMask(process, &processMask, &systemMask) && processMask != 0) {
        const DWORD_PTR lowest = static_cast<DWORD_PTR>(LowestProcessor(processMask));
        HANDLE thread = GetCurrentThread();
        if (thread != INVALID_HANDLE_VALUE) {
            SetThreadAffinityMask(thread, lowest);
            CloseHandle(thread);
        }
    }
    CloseHandle(process);

    LARGE_INTEGER frequency;
    // A zero frequency would never let a frame end: pace by Sleep instead.
    if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) {
        HasPerformanceCounter = true;
        CounterFrequency = frequency.QuadPart;
    }
    frameSleep_.Open(HasPerformanceCounter ? CounterFrequency : 0);

    StandardOutput = UsableOrNull(GetStdHandle(STD_OUTPUT_HANDLE));
    StandardInput = UsableOrNull(GetStdHandle(STD_INPUT_HANDLE));

    if (StandardInput != nullptr) {
        GetConsoleMode(StandardInput, &SavedInputMode);
        SetConsoleMode(StandardInput, 0);
    }

    PreviousScreen = UsableOrNull(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, 0, nullptr));

    Screen = UsableOrNull(CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                                    TextModeBuffer, nullptr));
    const SHORT columns = options_.WidePanel ? WideColumns : ScreenColumns;
    BufferSize = {columns, ScreenRows};
    SetBufferSize(Screen, BufferSize);

    GameScreen = ScreenBuffer{};

    CursorInfo = {100, FALSE};
    SetConsoleCursorInfo(Screen, &CursorInfo);
    SetConsoleMode(Screen, 0);
    Present(GameScreen);
    SetConsoleActiveScreenBuffer(Screen);

    const SMALL_RECT window = {0, 0, static_cast<SHORT>(columns - 1), ScreenRows - 1};
    SetConsoleWindowInfo(Screen, TRUE, &window);
    if (options_.HoldCloseUntilClosed) ClosedEvent.store(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    SetConsoleCtrlHandler(&WindowsConsoleHost::OnConsoleControl, TRUE);
    COORD newDimensions = BufferSize;
    SetConsoleDisplayMode(Screen, WindowedDisplay, &newDimensions);

    IsOpen = true;
    Running.store(PlayerPlaysIn(Screen) ? 1 : 0);
}

// The console's title is all there is outside the grid: there the player learns of a
// practice game, of a record that cannot be written and of a pause, without the grid
// changing.
void WindowsConsoleHost::ShowTitle() {
    std::string notes = PracticeTitleText(Practice());
    if (recordFailureShown_) {
        const std::string reason = options_.Recording->RecordFailureReason();
        notes += (notes.empty() ? "" : " - ") + RecordFailedText(options_.Recording->RecordName(), reason);
    }
    std::wstring title = ConsoleTitle;
    if (!notes.empty()) {
        title += L" - ";
        const int length = MultiByteToWideChar(CP_UTF8, 0, notes.data(), static_cast<int>(notes.size()), nullptr, 0);
        if (length > 0) {
            std::wstring wide(static_cast<size_t>(length), L' ');
            MultiByteToWideChar(CP_UTF8, 0, notes.data(), static_cast<int>(notes.size()), wide.data(), length);
            title += wide;
        }
    }
    if (Paused) title += PausedTitle;
    SetConsoleTitleW(title.c_str());
}

PracticeSettings WindowsConsoleHost::Practice() const {
    return options_.Replay.Active ? options_.Replay.Identity.Practice : options_.Practice;
}

void WindowsConsoleHost::Close() {
    if (!IsOpen) return;
    IsOpen = false;
    SetConsoleCtrlHandler(&WindowsConsoleHost::OnConsoleControl, FALSE);
    if (StandardInput != nullptr) SetConsoleMode(StandardInput, SavedInputMode);
    HANDLE previous = PreviousScreen != nullptr ? PreviousScreen : StandardOutput;
    if (previous != nullptr) SetConsoleActiveScreenBuffer(previous);
    if (PreviousScreen != nullptr) {
        CloseHandle(PreviousScreen);
        PreviousScreen = nullptr;
    }
    if (Screen != nullptr) {
        CloseHandle(Screen);
        Screen = nullptr;
    }
    frameSleep_.Close();
    // Last: a held close event lets the process end once the console is back.
    HANDLE closed = ClosedEvent.exchange(nullptr);
    if (closed != nullptr) SetEvent(closed);
    if (!notes_.empty()) {
        std::fputs(notes_.c_str(), stdout);
        std::fflush(stdout);
        notes_.clear();
    }
}

void WindowsConsoleHost::KeepNote(const char* line) { notes_.append(line).append("\n"); }

namespace {

// Until the main thread's Close, or the bound. A frame waiting for an input event (step
// mode) is woken by a focus event, which carries no key.
void HoldUntilClosed(HANDLE closed) {
    if (closed == nullptr) return;
    INPUT_RECORD wake{};
    wake.EventType = FOCUS_EVENT;
    DWORD written = 0;
    WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), &wake, 1, &written);
    WaitForSingleObject(closed, WindowsConsoleHost::CloseHoldMs);
}

}  // namespace

BOOL WINAPI WindowsConsoleHost::OnConsoleControl(DWORD event) {
    switch (event) {
    case CTRL_CLOSE_EVENT:
        Running.store(0);
        HoldUntilClosed(ClosedEvent.load());
        return TRUE;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        Running.store(0);
        HoldUntilClosed(ClosedEvent.load());
        return FALSE;
    default: return TRUE;
    }
}

uint32_t WindowsConsoleHost::GetTickCount() { return options_.Replay.Active ? options_.Replay.Identity.Seed : ::GetTickCount(); }

void WindowsConsoleHost::WaitForFrame() {
    if (!HasPerformanceCounter) {
        Sleep(10);
        ReadWaitingInput();
        return;
    }
    LARGE_INTEGER now;
    if (IdleUntilAnEvent()) {
        // Paused with nothing on its way: asleep until the console has an input record (a
        // close wakes it with one too).
        WaitForSingleObject(StandardInput, INFINITE);
        ReadWaitingInput();
        QueryPerformanceCounter(&now);
        LastFrameCount = now.QuadPart;
        return;
    }
    const int64_t frameEnd = LastFrameCount + FrameElapsedCount(CounterFrequency);
    // Wine's console makes a lone Escape byte a key event only while its input is waited on:
    // a wait that returns at once, here where the frame has time to spare.
    if (StandardInput != nullptr && WaitForSingleObject(StandardInput, 0) == WAIT_OBJECT_0) ReadWaitingInput();
    QueryPerformanceCounter(&now);
    // Records that wake the sleep are read at once (their handle would wake it again), the
    // rest at the sample: a tap shorter than a frame still counts, as both its records wait.
    while (frameSleep_.SleepUntil(frameEnd, now.QuadPart, StandardInput) == FrameSleep::Woke::Input) {
        ReadWaitingInput();
        QueryPerformanceCounter(&now);
    }
    // The last stretch spins on the counter alone: a call to the console here could end it late.
    do {
        QueryPerformanceCounter(&now);
    } while (!FrameHasElapsed(now.QuadPart - LastFrameCount, CounterFrequency));
    LastFrameCount = now.QuadPart;
}

bool WindowsConsoleHost::IdleUntilAnEvent() const {
    if (StandardInput == nullptr || BlockingInput || Running.load() != 1 || inputSinceSample_) return false;
    if (pendingControls_.Count > 0 || pendingViewer_.Count > 0) return false;
    // A paused viewer still taking its snapshots takes them between frames.
    if (options_.Replay.Active) return watching_ && viewerStatus_.Paused && viewerStatus_.Scanned;
    return Paused && keys_.Settled(&AsyncKeyDown);
}

void WindowsConsoleHost::ReadWaitingInput() {
    if (StandardInput == nullptr) return;
    for (;;) {
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(StandardInput, &waiting) || waiting == 0) return;
        // A frame looks at eight records at most: a flood beyond them is dropped, so that
        // it cannot make the frame late.
        if (recordsThisFrame_ >= MaxInputRecords) {
            FlushConsoleInputBuffer(StandardInput);
            return;
        }
        INPUT_RECORD records[MaxInputRecords];
        DWORD count = 0;
        if (!ReadConsoleInputW(StandardInput, records, MaxInputRecords - recordsThisFrame_, &count) || count == 0) return;
        count = std::min(count, MaxInputRecords - recordsThisFrame_);
        recordsThisFrame_ += count;
        TakeRecords(records, count);
    }
}

void WindowsConsoleHost::TakeRecords(const INPUT_RECORD* records, DWORD count) {
    inputSinceSample_ = true;
    AddControlEvents(records, count, pendingControls_);
    if (options_.Replay.Active) AddViewerCommands(records, count, pendingViewer_);
    for (DWORD i = 0; i < count; ++i) {
        if (records[i].EventType == KEY_EVENT) {
            const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
            keys_.NoteKeyEvent(key.wVirtualKeyCode, key.bKeyDown != FALSE);
        } else if (records[i].EventType == FOCUS_EVENT && !records[i].Event.FocusEvent.bSetFocus) {
            // Its key-up events go to another window now.
            keys_.ReleaseAll();
        }
    }
}

void WindowsConsoleHost::SampleKeys() {
    Keys[0] = 0;
    Keys[1] = 0;
    Controls.Clear();
    viewerKeys_.Clear();
    ReadWaitingInput();
    // Step mode: a frame waits for the next input record.
    while (BlockingInput && StandardInput != nullptr && !inputSinceSample_ && Running.load() == 1) {
        WaitForSingleObject(StandardInput, INFINITE);
        ReadWaitingInput();
    }
    inputSinceSample_ = false;
    recordsThisFrame_ = 0;
    // A replay being watched: the keys steer the viewer, and none reaches the game.
    if (options_.Replay.Active) {
        viewerKeys_ = pendingViewer_;
    } else {
        bool pausePressed = false;
        Keys[0] = keys_.Sample(&AsyncKeyDown, pausePressed);
        if (pausePressed) Controls.Add(ControlEvent::Pause);
    }
    for (int i = 0; i < pendingControls_.Count; ++i) Controls.Add(pendingControls_.Events[i]);
    pendingControls_.Clear();
    pendingViewer_.Clear();
}

void WindowsConsoleHost::Present(const ScreenBuffer& screen) {
    ownPace_.Observe(Players[0]);
    // Once, at the first failed write: the game goes on, and the title says so; a pause
    // shows there too.
    const bool recordFailed = !recordFailureShown_ && options_.Recording != nullptr && options_.Recording->RecordFailed();
    if (recordFailed || Paused != titlePaused_) {
        recordFailureShown_ = recordFailureShown_ || recordFailed;
        titlePaused_ = Paused;
        ShowTitle();
    }
    if (options_.WidePanel) {
        PresentWithPanel(screen);
        return;
    }
    BufferSize = {ScreenColumns, ScreenRows};
    SMALL_RECT target = {0, 0, ScreenColumns - 1, ScreenRows - 1};
    WriteConsoleOutputW(Screen, reinterpret_cast<const CHAR_INFO*>(screen.Cells), BufferSize,
                        COORD{0, 0}, &target);
}

void WindowsConsoleHost::PresentWithPanel(const ScreenBuffer& screen) {
    const bool recordFailed = options_.Recording != nullptr && options_.Recording->RecordFailed();
    PanelParts parts{Practice(), recordFailed, Paused, options_.Bests, watching_ ? &viewerStatus_ : nullptr};
    parts.OwnPace = options_.WatchedPace != nullptr ? options_.WatchedPace : &ownPace_;
    parts.BestPace = options_.BestPace;
    ComposePanel(Players[0], parts, panel_);
    for (int row = 0; row < ScreenRows; ++row) {
        CharInfo* line = wide_ + row * WideColumns;
        // The panel on the left, next to player 0's well, as in the terminal.
        std::copy_n(panel_.Cells + row * PanelColumns, PanelColumns, line);
        std::copy_n(screen.Cells + row * ScreenColumns, ScreenColumns, line + PanelColumns);
    }
    BufferSize = {WideColumns, ScreenRows};
    SMALL_RECT target = {0, 0, WideColumns - 1, ScreenRows - 1};
    WriteConsoleOutputW(Screen, reinterpret_cast<const CHAR_INFO*>(wide_), BufferSize, COORD{0, 0}, &target);
}

void WindowsConsoleHost::ShowViewerStatus(const ViewerStatus& status) {
    watching_ = true;
    viewerStatus_ = status;
    char16_t title[ViewerTitleCapacity];
    FormatViewerTitle(status, title);
    if (std::char_traits<char16_t>::compare(title, shownTitle_, ViewerTitleCapacity) == 0) return;
    std::copy(std::begin(title), std::end(title), std::begin(shownTitle_));
    SetConsoleTitleW(reinterpret_cast<const wchar_t*>(title));
}

void WindowsConsoleHost::ShowReport(const char16_t* text) {
    // A copy: the game's own grid is never drawn into from outside the game.
    ScreenBuffer whole = GameScreen;
    DrawWholeStack(Players[0], whole);
    Present(whole);
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text), reinterpret_cast<const wchar_t*>(ReportCaption),
                ReportBoxStyle);
}

}  // namespace zirk
