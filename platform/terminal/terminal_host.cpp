#include "platform/terminal/terminal_host.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "state/player_state.h"
#include "host/report.h"
#include "host/running.h"
#include "platform/terminal/report_box.h"
#include "platform/terminal/size_notice.h"
#include "platform/terminal/terminal_layout.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/viewer_keys.h"
#include "viewer/stack_reveal.h"
#include "platform/terminal/tmux_advice.h"

namespace zirk {
namespace {

constexpr std::string_view GameTitle = "ZIRK Console \"20G Invisible Master Mode\"";
constexpr std::string_view StepModeTitle = " - step mode: a frame per key, F4 resumes";
constexpr std::string_view DetectionQueries = "\x1b[?u\x1b[?2026$p\x1b[c";
constexpr int DetectionTimeoutMs = 1000;
constexpr std::string_view PushTitle = "\x1b[22;2t";
constexpr std::string_view PopTitle = "\x1b[23;2t";
constexpr std::string_view EnterAlternateScreen = "\x1b[?1049h";
constexpr std::string_view LeaveAlternateScreen = "\x1b[?1049l";
constexpr std::string_view HideCursor = "\x1b[?25l";
constexpr std::string_view ShowCursor = "\x1b[?25h";
constexpr std::string_view FocusEventsOn = "\x1b[?1004h";
constexpr std::string_view FocusEventsOff = "\x1b[?1004l";
// Disambiguate (1), report event types (2), all keys as escape codes (8).
constexpr std::string_view PushKittyFlags = "\x1b[>11u";
constexpr std::string_view PopKittyFlags = "\x1b[<u";
constexpr std::string_view ResetColours = "\x1b[0m";
constexpr std::string_view ClearScreen = "\x1b[0m\x1b[2J";
constexpr std::string_view BeginSynchronized = "\x1b[?2026h";
constexpr std::string_view EndSynchronized = "\x1b[?2026l";

constexpr std::string_view LegacyKeysNotice =
    "zirk: this terminal does not report key releases, so held keys were guessed.\n";
constexpr std::string_view ReleasingTerminalsNotice =
    "kitty, foot, Ghostty, WezTerm and Alacritty 0.13+ report them.\n";
constexpr std::string_view TmuxNotice = "tmux passes no releases on.\n";
constexpr std::string_view TmuxEscapeTimeNotice = "set -sg escape-time 10 makes Escape quick in tmux.\n";

constexpr int64_t NanosecondsPerSecond = 1000000000;
constexpr int64_t NanosecondsPerMillisecond = 1000000;
constexpr uint32_t FallbackFrameSleepNs = 10 * NanosecondsPerMillisecond;
constexpr int64_t InputReadIntervalNs = NanosecondsPerMillisecond;
constexpr int MaxReadsPerPump = 16;  // a flood of input cannot stall the frame

// The largest frame: synchronized-output brackets, a clear, every cell of grid and panel.
constexpr size_t OutputCapacity = ScreenDiffMaxBytes + CellDiffMaxBytes(PanelCellCount) + 256;

int64_t MonotonicNs() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
}

uint64_t MonotonicMs() { return static_cast<uint64_t>(MonotonicNs() / NanosecondsPerMillisecond); }

void AppendTo(char* buffer, size_t capacity, size_t& length, std::string_view bytes) {
    if (bytes.size() > capacity - length) return;
    std::memcpy(buffer + length, bytes.data(), bytes.size());
    length += bytes.size();
}

}  // namespace

TerminalHost::TerminalHost() : TerminalHost(TerminalOptions{}) {}

TerminalHost::TerminalHost(TerminalOptions options)
    : options_(std::move(options)),
      previous_(std::make_unique<ScreenBuffer>()),
      reportScreen_(std::make_unique<ScreenBuffer>()),
      out_(OutputCapacity) {
    reports_.reserve(ReportsReserved);
}

TerminalHost::~TerminalHost() { Close(); }

bool TerminalHost::StandardStreamsAreTerminals() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

void TerminalHost::Open() {
    if (open_) return;
    open_ = true;
    Keys[0] = Keys[1] = 0;
    // Not pinned, unlike the console: two games pinned to the same lowest processor
    // both fall to about 57.5 frames a second (bench/README.md, "Frame rate and pinning").
    timespec resolution = {};
    HasPerformanceCounter = clock_getres(CLOCK_MONOTONIC, &resolution) == 0;
    if (HasPerformanceCounter) CounterFrequency = NanosecondsPerSecond;
    LastFrameCount = 0;
    std::memset(previous_.get(), 0, sizeof(ScreenBuffer));
    Running.store(1);
    insideTmux_ = getenv("TMUX") != nullptr;

    if (tcgetattr(STDIN_FILENO, &TerminalRecord.SavedTermios) != 0) return;  // nothing to take over
    TerminalRecord.TermiosSaved = 1;
    TerminalRecord.RestoreLength = 0;
    tookOver_ = true;
    InstallSignalHandlers();

    rawTermios_ = TerminalRecord.SavedTermios;
    // Input mode 0: no echo, no line editing, no signals from Ctrl+C or Ctrl+Z.
    rawTermios_.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    rawTermios_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    rawTermios_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    rawTermios_.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    rawTermios_.c_cflag |= CS8;
    rawTermios_.c_cc[VMIN] = 1;
    rawTermios_.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &rawTermios_);

    DetectTerminal();
    UpdateSize();
    originalColumns_ = columns_;
    originalRows_ = rows_;
    BuildRestoreBytes();
    TakeTerminal(true);
    Present(*previous_);
}

void TerminalHost::DetectTerminal() {
    WriteAll(DetectionQueries.data(), DetectionQueries.size());
    detecting_ = true;
    const int64_t deadline = MonotonicNs() + DetectionTimeoutMs * NanosecondsPerMillisecond;
    while (!decoder_.Replies().DeviceAttributesSeen && !inputClosed_ && Running.load() == 1) {
        const int64_t left = deadline - MonotonicNs();
        if (left <= 0) break;
        PumpInput(static_cast<int>(left / NanosecondsPerMillisecond) + 1);
    }
    detecting_ = false;
    decoder_.Reset();
    kitty_ = decoder_.Replies().KittyBeforeAttributes;
    synchronizedOutput_ = decoder_.Replies().SynchronizedOutput;
    decoder_.SetReleasesReported(kitty_);
}

void TerminalHost::BuildRestoreBytes() {
    // The reverse of TakeTerminal.
    size_t length = 0;
    char* bytes = TerminalRecord.RestoreBytes;
    if (synchronizedOutput_) AppendTo(bytes, RestoreCapacity, length, EndSynchronized);
    if (kitty_) AppendTo(bytes, RestoreCapacity, length, PopKittyFlags);
    AppendTo(bytes, RestoreCapacity, length, FocusEventsOff);
    AppendTo(bytes, RestoreCapacity, length, ResetColours);
    AppendTo(bytes, RestoreCapacity, length, ShowCursor);
    AppendTo(bytes, RestoreCapacity, length, LeaveAlternateScreen);
    AppendTo(bytes, RestoreCapacity, length, PopTitle);
    TerminalRecord.RestoreLength = static_cast<sig_atomic_t>(length);
}

void TerminalHost::TakeTerminal(bool askForSize) {
    tcsetattr(STDIN_FILENO, TCSANOW, &rawTermios_);
    out_.Clear();
    out_.Append(PushTitle);
    AppendTitle();
    out_.Append(EnterAlternateScreen);
    out_.Append(HideCursor);
    out_.Append(FocusEventsOn);
    if (kitty_) out_.Append(PushKittyFlags);
    if (askForSize && tooSmall_) {
        // Many terminals ignore this; the size they report is what counts.
        out_.Append("\x1b[8;");
        out_.AppendDecimal(rows_ > ScreenRows ? rows_ : ScreenRows);
        out_.AppendByte(';');
        out_.AppendDecimal(columns_ > ScreenColumns ? columns_ : ScreenColumns);
        out_.AppendByte('t');
        resizeAsked_ = true;
    }
    WriteBuffer();
    taken_ = true;
    needFullRepaint_ = true;
    noticeShown_ = false;
}

void TerminalHost::AppendTitle() {
    out_.Append("\x1b]2;");  // the window title alone, which is what the push saved
    out_.Append(GameTitle);
    // The grid must stay as the game draws it, so step mode shows itself in the title.
    if (BlockingInput) out_.Append(StepModeTitle);
    out_.AppendByte('\a');
    titleStepping_ = BlockingInput;
}

void TerminalHost::ShowTitleIfChanged() {
    if (!taken_ || BlockingInput == titleStepping_) return;
    out_.Clear();
    AppendTitle();
    WriteBuffer();
}

void TerminalHost::GiveTerminalBack() {
    if (!taken_) return;
    taken_ = false;
    WriteAll(TerminalRecord.RestoreBytes, static_cast<size_t>(TerminalRecord.RestoreLength));
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &TerminalRecord.SavedTermios);
}

void TerminalHost::Close() {
    if (!open_) return;
    open_ = false;
    if (TerminalRecord.TermiosSaved) {
        if (taken_ && resizeAsked_) {
            out_.Clear();
            out_.Append("\x1b[8;");
            out_.AppendDecimal(originalRows_);
            out_.AppendByte(';');
            out_.AppendDecimal(originalColumns_);
            out_.AppendByte('t');
            WriteBuffer();
        }
        GiveTerminalBack();
        TerminalRecord.RestoreLength = 0;
    }
    if (!reports_.empty()) WriteAll(reports_.data(), reports_.size());
    // A replay's keys came from its file: there were no held keys to guess.
    if (tookOver_ && !kitty_ && !inputClosed_ && !options_.Replay.Active) {
        const std::string_view advice = insideTmux_ ? TmuxNotice : ReleasingTerminalsNotice;
        [[maybe_unused]] ssize_t written = write(STDERR_FILENO, LegacyKeysNotice.data(), LegacyKeysNotice.size());
        written = write(STDERR_FILENO, advice.data(), advice.size());
        if (insideTmux_ && TmuxEscapeTimeIsSlow()) {
            written = write(STDERR_FILENO, TmuxEscapeTimeNotice.data(), TmuxEscapeTimeNotice.size());
        }
    }
    // Only now: the terminal sends Ctrl+C and Ctrl+\ as signals again since it was given
    // back, and one of them must not cut the report or the notice short.
    if (TerminalRecord.TermiosSaved) {
        RemoveSignalHandlers();
        TerminalRecord.TermiosSaved = 0;
    }
}

void TerminalHost::Suspend() {
    GiveTerminalBack();
    held_.ReleaseAll();
    decoder_.Reset();
    UseDefaultSuspend();
    // The whole process group stops, as it would for Ctrl+Z typed in a normal terminal.
    kill(0, SIGTSTP);
    CatchSuspend();
    TerminalRecord.Continued = 0;
    TakeTerminal(false);
    UpdateSize();
    RepaintNow();
}

uint32_t TerminalHost::GetTickCount() {
    return options_.Replay.Active ? options_.Replay.Seed : static_cast<uint32_t>(MonotonicMs());
}

void TerminalHost::WaitForFrame() {
    ServiceSignals();
    HoldWhileTooSmall();
    if (!HasPerformanceCounter) {
        const timespec pause = {0, FallbackFrameSleepNs};
        nanosleep(&pause, nullptr);
        return;
    }
    int64_t now;
    int64_t inputReadNs = 0;
    do {
        now = MonotonicNs();
        // Bytes are stamped when read: reading them only once a frame would blur taps and repeats together.
        if (now - inputReadNs >= InputReadIntervalNs && taken_) {
            inputReadNs = now;
            PumpAvailableInput();
        }
    } while (static_cast<double>(now - LastFrameCount) / static_cast<double>(CounterFrequency) * 60.0 < 1.0);
    LastFrameCount = now;
}

void TerminalHost::SampleKeys() {
    Keys[0] = 0;
    Keys[1] = 0;
    Controls.Clear();
    if (!taken_) return;
    ShowTitleIfChanged();
    PumpAvailableInput();
    while (BlockingInput && recordCount_ == 0 && !escapePending_ && Running.load() == 1 && !inputClosed_) {
        PumpInput(-1);
        HoldWhileTooSmall();
    }
    if (escapePending_) Controls.Add(ControlEvent::Escape);
    escapePending_ = false;
    viewerKeys_.Clear();
    // A replay being watched: the keys steer the viewer, and none reaches the game.
    if (!options_.Replay.Active) {
        // Taken after the read, so that a key whose byte has just come counts in this frame.
        Keys[0] = held_.Sample(MonotonicMs());
    }
    // Stepping, each event is a frame of its own, even when several came in one read.
    const int handled = BlockingInput && recordCount_ > 0 ? 1 : recordCount_;
    for (int i = 0; i < handled; ++i) {
        ViewerCommand command;
        if (options_.Replay.Active && ViewerCommandOf(records_[i], command)) viewerKeys_.Add(command);
        switch (records_[i].Key) {
            case TerminalKey::Escape: Controls.Add(ControlEvent::Escape); break;
            case TerminalKey::F3: Controls.Add(ControlEvent::StepFrames); break;
            case TerminalKey::F4: Controls.Add(ControlEvent::RunFrames); break;
            default: break;
        }
    }
    for (int i = handled; i < recordCount_; ++i) records_[i - handled] = records_[i];
    recordCount_ -= handled;
}

void TerminalHost::ShowViewerStatus(const ViewerStatus& status) {
    viewerStatus_ = status;
    viewerStatusShown_ = true;
}

void TerminalHost::ShowViewerTitle() {
    char16_t title[ViewerTitleCapacity];
    FormatViewerTitle(viewerStatus_, title);
    if (std::char_traits<char16_t>::compare(title, viewerTitle_, ViewerTitleCapacity) == 0) return;
    std::copy(std::begin(title), std::end(title), std::begin(viewerTitle_));
    out_.Clear();
    out_.Append("\x1b]2;");
    for (const char16_t* unit = title; *unit != 0; ++unit) out_.AppendUtf8(*unit);
    out_.AppendByte('\a');
    WriteBuffer();
}

void TerminalHost::Present(const ScreenBuffer& screen) {
    // Only a new frame's grid brings a new panel: a repaint shows the panel of the grid it
    // repaints, also in step mode, and also when the panel was hidden meanwhile.
    if (&screen != previous_.get()) {
        ComposeSidePanel(Players[0], panel_);
        if (viewerStatusShown_) DrawViewerStatus(viewerStatus_, panel_);
    }
    if (viewerStatusShown_ && taken_ && !panelShown_) ShowViewerTitle();
    if (!taken_ || tooSmall_) {
        if (&screen != previous_.get()) *previous_ = screen;
        needFullRepaint_ = true;
        return;
    }
    out_.Clear();
    if (synchronizedOutput_) out_.Append(BeginSynchronized);
    const size_t start = out_.Size();
    if (needFullRepaint_) out_.Append(ClearScreen);
    AppendScreenDiff(*previous_, screen, needFullRepaint_, origin_, out_);
    if (panelShown_) {
        AppendCellDiff(shownPanel_.Cells, panel_.Cells, PanelColumns, PanelRows, needFullRepaint_, panelOrigin_, out_);
        shownPanel_ = panel_;
    }
    const bool changed = out_.Size() != start;
    if (synchronizedOutput_) out_.Append(EndSynchronized);
    if (changed) WriteBuffer();
    if (&screen != previous_.get()) *previous_ = screen;
    needFullRepaint_ = false;
}

void TerminalHost::RepaintNow() {
    if (!taken_ || tooSmall_) return;
    needFullRepaint_ = true;
    Present(*previous_);
}

void TerminalHost::AddReport(const char16_t* text) {
    out_.Clear();
    for (const char16_t* p = text; *p != 0; ++p) {
        if (*p == u'\n') {
            out_.AppendByte('\n');
        } else if (*p == u'\t') {
            out_.AppendByte('\t');
        } else {
            out_.AppendUtf8(*p);
        }
    }
    out_.AppendByte('\n');
    if (!reports_.empty()) reports_ += '\n';  // a blank line between one game's report and the next
    reports_.append(out_.Data(), out_.Size());
}

void TerminalHost::KeepReport(const char16_t* text) { AddReport(text); }

void TerminalHost::ShowReport(const char16_t* text) {
    AddReport(text);
    playAgainChosen_ = false;
    if (!taken_) return;
    *reportScreen_ = *previous_;
    // The stack as it was built, every block in sight, beside the box; into a copy only.
    DrawWholeStack(Players[0], *reportScreen_);
    DrawReportBox(*reportScreen_, ReportCaption, text, options_.PlayAgain ? PlayAgainKeys : CloseKeys);
    Present(*reportScreen_);
    // Waits also when an Escape of the last frame has already cleared Running: only the
    // player or a signal closes the box.
    dismissSeen_ = false;
    recordCount_ = 0;
    while (!dismissSeen_ && !TerminalRecord.StopSignalled && !inputClosed_) {
        PumpInput(-1);
        HoldWhileTooSmall();
    }
    recordCount_ = 0;
    escapePending_ = false;
}

bool TerminalHost::PlayAgain() {
    return options_.PlayAgain && playAgainChosen_ && TerminalRecord.StopSignalled == 0 && !inputClosed_;
}

void TerminalHost::OnKeyEvent(const KeyEvent& event) {
    if (detecting_) return;
    held_.Apply(event);
    const bool down = event.Action != KeyAction::Release;
    switch (event.Key) {
        case TerminalKey::Escape:
            escapeSeen_ = true;
            if (down && !dismissSeen_) {
                dismissSeen_ = true;
                playAgainChosen_ = false;
            }
            break;
        case TerminalKey::Enter:
        case TerminalKey::Space:
            if (down && !dismissSeen_) {
                dismissSeen_ = true;
                playAgainChosen_ = true;
            }
            break;
        case TerminalKey::Suspend: suspendSeen_ = true; break;
        case TerminalKey::FocusIn: needFullRepaint_ = true; break;
        default: break;
    }
    if (recordCount_ < FrameRecordLimit) records_[recordCount_++] = event;
}

void TerminalHost::PumpAvailableInput() {
    for (int i = 0; i < MaxReadsPerPump && !inputClosed_; ++i) {
        pollfd input = {STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 0) <= 0) break;
        PumpInput(0);
    }
    decoder_.Advance(MonotonicMs(), *this);
    ServiceSignals();
}

void TerminalHost::PumpInput(int timeoutMs) {
    if (decoder_.HasPending()) {
        const uint64_t now = MonotonicMs();
        const uint64_t deadline = decoder_.Deadline();
        const int untilDeadline = deadline > now ? static_cast<int>(deadline - now) : 0;
        if (timeoutMs < 0 || untilDeadline < timeoutMs) timeoutMs = untilDeadline;
    }
    pollfd fds[2] = {{inputClosed_ ? -1 : STDIN_FILENO, POLLIN, 0}, {TerminalRecord.WakeRead, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) > 0) {
        if (fds[1].revents != 0) DrainWakePipe();
        if (fds[0].revents & POLLIN) {
            const ssize_t count = read(STDIN_FILENO, readBuffer_, sizeof readBuffer_);
            if (count > 0) {
                decoder_.Feed(readBuffer_, static_cast<size_t>(count), MonotonicMs(), *this);
            } else if (count == 0 ? (fds[0].revents & POLLHUP) != 0 : errno != EINTR && errno != EAGAIN) {
                // An empty read from a terminal still there is a ^D left from line mode
                // (typed while stopped by Ctrl+Z), not the terminal going away.
                InputClosed();
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            InputClosed();
        }
    }
    decoder_.Advance(MonotonicMs(), *this);
    ServiceSignals();
}

void TerminalHost::InputClosed() {
    // The terminal has gone: as when the console is closed.
    inputClosed_ = true;
    Running.store(0);
}

void TerminalHost::ServiceSignals() {
    if (TerminalRecord.Resized) {
        TerminalRecord.Resized = 0;
        UpdateSize();
    }
    if (!taken_) return;
    if (TerminalRecord.SuspendRequested || suspendSeen_) {
        TerminalRecord.SuspendRequested = 0;
        suspendSeen_ = false;
        Suspend();
    }
    if (TerminalRecord.Continued) {
        // Stopped by someone else: the shell may have changed the modes and the screen.
        TerminalRecord.Continued = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &rawTermios_);
        UpdateSize();
        needFullRepaint_ = true;
    }
    if (needFullRepaint_ && !tooSmall_) RepaintNow();
}

void TerminalHost::UpdateSize() {
    winsize size = {};
    uint16_t columns = ScreenColumns;
    uint16_t rows = ScreenRows;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        columns = size.ws_col;
        rows = size.ws_row;
    }
    if (columns != columns_ || rows != rows_) {
        needFullRepaint_ = true;
        noticeShown_ = false;
    }
    columns_ = columns;
    rows_ = rows;
    const TerminalLayout layout = LayOutTerminal(columns, rows, options_.ShowPanel);
    tooSmall_ = layout.TooSmall;
    origin_ = layout.Grid;
    panelShown_ = layout.PanelShown;
    panelOrigin_ = layout.Panel;
}

void TerminalHost::HoldWhileTooSmall() {
    if (!tooSmall_ || !taken_) return;
    escapeSeen_ = false;
    while (tooSmall_ && taken_ && !escapeSeen_ && !TerminalRecord.StopSignalled && !inputClosed_) {
        if (!noticeShown_) {
            out_.Clear();
            AppendSizeNotice(columns_, rows_, insideTmux_, out_);
            WriteBuffer();
            noticeShown_ = true;
        }
        PumpInput(-1);
    }
    if (escapeSeen_) escapePending_ = true;
    recordCount_ = 0;
    needFullRepaint_ = true;
    noticeShown_ = false;
    RepaintNow();
}

void TerminalHost::WriteAll(const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = write(STDOUT_FILENO, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno == EAGAIN) {
            pollfd output = {STDOUT_FILENO, POLLOUT, 0};
            poll(&output, 1, 100);
        } else {
            return;  // the terminal has gone; nothing more can be shown
        }
    }
}

}  // namespace zirk
