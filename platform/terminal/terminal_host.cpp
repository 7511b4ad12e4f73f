#include "platform/terminal/terminal_host.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>

#include <unistd.h>
#ifdef __linux__
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#endif

#include "host/frame_pacing.h"
#include "host/key_record.h"
#include "host/outside_notes.h"
#include "host/record_health.h"
#include "host/report.h"
#include "host/running.h"
#include "platform/terminal/escape_sequences.h"
#include "platform/terminal/first_run.h"
#include "platform/terminal/key_release_notice.h"
#include "platform/terminal/monotonic_clock.h"
#include "platform/terminal/report_box.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminal_write.h"
#include "viewer/stack_reveal.h"
#include "platform/terminal/tmux_advice.h"

namespace zirk {
namespace {

constexpr int DetectionTimeoutMs = 1000;

constexpr uint32_t FallbackFrameSleepNs = 10 * NanosecondsPerMillisecond;

#ifdef __linux__
// sched_setattr's record (its first version), which the C library does not declare.
struct SchedulingAttributes {
    uint32_t Size;
    uint32_t Policy;
    uint64_t Flags;
    int32_t Nice;
    uint32_t Priority;
    uint64_t RuntimeNs;  // for the normal policy: the slice asked for (Linux 6.12 and later)
    uint64_t DeadlineNs;
    uint64_t PeriodNs;
};
static_assert(sizeof(SchedulingAttributes) == 48, "sched_setattr's first version is 48 bytes");
constexpr uint64_t ShortSliceNs = 100000;  // the shortest the kernel allows

// A frame's work is microseconds: a short slice lets the game's wakeup preempt a busy
// processor's job instead of waiting out its slice. Older kernels ignore or refuse it.
void AskForShortSlices() {
    SchedulingAttributes attributes = {};
    attributes.Size = sizeof attributes;
    attributes.Policy = SCHED_OTHER;
    attributes.Nice = getpriority(PRIO_PROCESS, 0);
    attributes.RuntimeNs = ShortSliceNs;
    syscall(SYS_sched_setattr, 0, &attributes, 0U);
}
#endif

}  // namespace

TerminalHost::TerminalHost() : TerminalHost(TerminalOptions{}) {}

TerminalHost::TerminalHost(TerminalOptions options)
    : options_(std::move(options)),
      output_(STDOUT_FILENO),
      errors_(STDERR_FILENO),
      ownership_(output_),
      presenter_(output_),
      reportScreen_(std::make_unique<ScreenBuffer>()) {
    input_.SetKeyBindings(options_.Keys);
    presenter_.SetBests(options_.Bests);
    presenter_.SetPace(options_.BestPace, options_.WatchedPace);
    presenter_.SetPalette(options_.Colours);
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
#ifdef __linux__
    // The wait between frames sleeps: wake on the nanosecond asked, not up to 50 us later,
    // and, on a busy machine, get the processor at once (a short slice wins the wakeup).
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    AskForShortSlices();
#endif
    if (HasPerformanceCounter) CounterFrequency = NanosecondsPerSecond;
    LastFrameCount = 0;
    presenter_.Reset();
    Running.store(1);
    output_.Open();
    errors_.Open();

    // Outside the grid, from the first frame: what kind of game this is.
    ownership_.SetTitleNotes(PracticeTitleText(Practice()));
    presenter_.SetPanelNotes(Practice(), false);
    if (!ownership_.Begin(getenv("TMUX") != nullptr)) return;  // nothing to take over
    DetectTerminal();
    UpdateSize();
    ownership_.NoteOriginalSize(presenter_.Columns(), presenter_.Rows());
    TakeTerminal(true);
    if (options_.NoGameKept && options_.FirstRunScreen) ShowFirstRun();
    Present(presenter_.Shown());
}

void TerminalHost::ShowFirstRun() {
    for (CharInfo& cell : reportScreen_->Cells) cell = CharInfo{u' ', 0x07};
    DrawReportBox(*reportScreen_, FirstRunCaption, FirstRunText(options_.Keys).c_str(), FirstRunKeys);
    input_.ForgetChoice();
    input_.DropEvents();
    HoldWhileTooSmall();
    Present(*reportScreen_);
    while (input_.Choice() == ReportChoice::None && !TerminalRecord.StopSignalled && !input_.Closed()) {
        PumpInput(-1);
        HoldWhileTooSmall();
    }
    // Escape, or a stop: no game is played.
    if (input_.Choice() != ReportChoice::PlayAgain) Running.store(0);
    input_.ForgetChoice();
    input_.DropEvents();
    escapePending_ = false;
}

void TerminalHost::DetectTerminal() {
    output_.Write(Escapes::DetectionQueries);
    // Keys typed while the replies are awaited count as keys (an Escape ends the game at its
    // first frame); a byte still waiting for more is decoded as the next bytes come.
    const int64_t deadline = MonotonicNs() + DetectionTimeoutMs * NanosecondsPerMillisecond;
    while (!input_.Replies().DeviceAttributesSeen && !input_.Closed() && Running.load() == 1) {
        const int64_t left = deadline - MonotonicNs();
        if (left <= 0) break;
        PumpInput(static_cast<int>(left / NanosecondsPerMillisecond) + 1);
    }
    const bool kitty = input_.Replies().KittyBeforeAttributes;
    ownership_.SetCapabilities(kitty, input_.Replies().SynchronizedOutput);
    presenter_.SetSynchronizedOutput(ownership_.SynchronizedOutput());
    input_.SetReleasesReported(kitty);
}

void TerminalHost::TakeTerminal(bool askForSize) {
    // A terminal too narrow for an insisted-on panel is asked for the panel's columns too.
    const uint16_t columns = std::max(presenter_.Columns(), presenter_.NeededColumns());
    ownership_.Take(askForSize, presenter_.TooSmall(), columns, presenter_.Rows());
    presenter_.ScreenLost();
}

void TerminalHost::Close() {
    if (!open_) return;
    open_ = false;
    ownership_.End();
    if (!reports_.Empty()) output_.Write(reports_.Text());
    // A replay's keys came from its file: there were no held keys to guess.
    if (ownership_.TookOver() && !ownership_.Kitty() && !input_.Closed() && !options_.Replay.Active) {
        const bool insideTmux = ownership_.InsideTmux();
        errors_.Write(KeyReleaseNotice(insideTmux, insideTmux && TmuxEscapeTimeIsSlow()));
    }
    // Only now: the terminal's Ctrl+C and Ctrl+\ are signals again, and Ctrl+S stops
    // output again; none of them may cut the report or the notice short.
    ownership_.ReleaseSignals();
    output_.Close();
    errors_.Close();
}

void TerminalHost::Suspend() {
    input_.ReleaseAll();
    ownership_.StopUntilContinued();
    TakeTerminal(false);
    UpdateSize();
    RepaintNow();
}

uint32_t TerminalHost::GetTickCount() {
    if (options_.Replay.Active) return options_.Replay.Identity.Seed;
    return options_.FixedSeed ? *options_.FixedSeed : static_cast<uint32_t>(MonotonicMs());
}

void TerminalHost::WaitForFrame() {
    ServiceSignals();
    HoldWhileTooSmall();
    if (!HasPerformanceCounter) {
        const timespec pause = {0, FallbackFrameSleepNs};
        nanosleep(&pause, nullptr);
        return;
    }
    if (ownership_.Taken() && IdleUntilAnEvent()) {
        // Paused with nothing on its way: asleep until a byte, a signal or a repaint falls due.
        PumpInput(-1);
        LastFrameCount = MonotonicNs();
        return;
    }
    // Asleep between frames; a byte wakes the wait and is stamped as it comes, so that taps
    // and auto-repeat stay apart.
    const int64_t frameEndNs = LastFrameCount + FrameElapsedCount(CounterFrequency);
    int64_t now = MonotonicNs();
    while (!FrameHasElapsed(now - LastFrameCount, CounterFrequency)) {
        if (ownership_.Taken()) {
            waitingForFrame_ = true;
            input_.ReadUntil(frameEndNs);
            ServiceSignals();
            waitingForFrame_ = false;
        } else {
            const timespec end = {static_cast<time_t>(frameEndNs / NanosecondsPerSecond),
                                  static_cast<long>(frameEndNs % NanosecondsPerSecond)};
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr);
        }
        now = MonotonicNs();
    }
    LastFrameCount = now;
}

bool TerminalHost::IdleUntilAnEvent() const {
    if (escapePending_ || BlockingInput || Running.load() != 1) return false;
    // A replay's keys steer the viewer and are never sampled as held keys.
    // A paused viewer still taking its snapshots takes them between frames.
    if (options_.Replay.Active) {
        return watching_ && viewerStatus_.Paused && viewerStatus_.Scanned && input_.Idle(MonotonicMs(), false);
    }
    return Paused && input_.Idle(MonotonicMs(), true);
}

void TerminalHost::SampleKeys() {
    Keys[0] = 0;
    Keys[1] = 0;
    Controls.Clear();
    if (!ownership_.Taken()) return;
    ownership_.ShowTitleIfChanged();
    PumpAvailableInput(INT64_MAX);
    while (BlockingInput && !input_.HasEvents() && !escapePending_ && Running.load() == 1 && !input_.Closed()) {
        PumpInput(-1);
        HoldWhileTooSmall();
    }
    if (escapePending_) Controls.Add(ControlEvent::Escape);
    escapePending_ = false;
    viewerKeys_.Clear();
    // A replay being watched: the keys steer the viewer, and none reaches the game.
    if (options_.Replay.Active) {
        input_.AddViewerCommands(viewerKeys_);
    } else {
        // Taken after the read, so that a key whose byte has just come counts in this frame.
        Keys[0] = input_.SampleHeld(MonotonicMs());
        if (input_.TakePausePress()) Controls.Add(ControlEvent::Pause);
    }
    input_.TakeControls(BlockingInput, Controls);
    if (!options_.StepMode) DropStepEvents(Controls);
}

void TerminalHost::ShowViewerStatus(const ViewerStatus& status) {
    watching_ = true;
    viewerStatus_ = status;
    presenter_.ShowViewerStatus(status);
}

void TerminalHost::Present(const ScreenBuffer& screen) {
    // Once, at the first failed write: the game goes on, and says so outside the grid.
    if (!recordFailureShown_ && options_.Recording != nullptr && options_.Recording->RecordFailed()) {
        recordFailureShown_ = true;
        const std::string reason = options_.Recording->RecordFailureReason();
        std::string notes = PracticeTitleText(Practice());
        if (!notes.empty()) notes += " - ";
        ownership_.SetTitleNotes(notes + RecordFailedText(options_.Recording->RecordName(), reason));
        ownership_.ShowTitleIfChanged();
        presenter_.SetPanelNotes(Practice(), true);
    } else if (recordFailureShown_ && !options_.Recording->RecordFailed()) {
        // Another game after the report has a record file of its own.
        recordFailureShown_ = false;
        ownership_.SetTitleNotes(PracticeTitleText(Practice()));
        presenter_.SetPanelNotes(Practice(), false);
    }
    // A pause shows in the title too, where the panel has no room.
    ownership_.ShowTitleIfChanged();
    if (watching_ && !presenter_.PanelShown()) {
        char16_t title[ViewerTitleCapacity];
        FormatViewerTitle(viewerStatus_, title);
        ownership_.ShowViewerTitle(title);
    }
    presenter_.Present(screen, ownership_.Taken());
}

PracticeSettings TerminalHost::Practice() const {
    return options_.Replay.Active ? options_.Replay.Identity.Practice : options_.Practice;
}

void TerminalHost::KeepReport(const char16_t* text) { reports_.Add(text, presenter_.Scratch()); }

void TerminalHost::KeepNote(const char* line) { reports_.AddLine(line); }

void TerminalHost::ShowReport(const char16_t* text) {
    reports_.Add(text, presenter_.Scratch());
    input_.ForgetChoice();
    if (!ownership_.Taken()) return;
    *reportScreen_ = presenter_.Shown();
    // The stack as it was built, every block in sight, beside the box; into a copy only.
    DrawWholeStack(Players[0], *reportScreen_);
    DrawReportBox(*reportScreen_, ReportCaption, text, options_.PlayAgain ? PlayAgainKeys : CloseKeys);
    Present(*reportScreen_);
    // Waits also when an Escape of the last frame has already cleared Running: only the
    // player or a signal closes the box.
    input_.DropEvents();
    while (input_.Choice() == ReportChoice::None && !TerminalRecord.StopSignalled && !input_.Closed()) {
        PumpInput(-1);
        HoldWhileTooSmall();
    }
    input_.DropEvents();
    escapePending_ = false;
}

bool TerminalHost::PlayAgain() {
    return options_.PlayAgain && input_.Choice() == ReportChoice::PlayAgain && TerminalRecord.StopSignalled == 0 &&
           !input_.Closed();
}

void TerminalHost::PumpAvailableInput(int64_t untilNs) {
    input_.ReadAvailable(untilNs);
    ServiceSignals();
}

void TerminalHost::PumpInput(int timeoutMs) {
    if (RepaintWaiting()) {
        const int untilDue = presenter_.MsUntilRepaintDue();
        if (timeoutMs < 0 || untilDue < timeoutMs) timeoutMs = untilDue;
    }
    input_.Read(timeoutMs);
    ServiceSignals();
}

void TerminalHost::ServiceSignals() {
    if (TerminalRecord.Resized) {
        TerminalRecord.Resized = 0;
        UpdateSize();
    }
    if (input_.TakeFocusGained()) presenter_.RequestFullRepaint();
    if (!ownership_.Taken()) return;
    const bool suspendSeen = input_.TakeSuspendRequest();
    if (TerminalRecord.SuspendRequested || suspendSeen) {
        TerminalRecord.SuspendRequested = 0;
        Suspend();
    }
    if (TerminalRecord.Continued) {
        // Stopped by someone else: the shell may have changed the modes and the screen.
        TerminalRecord.Continued = 0;
        ownership_.SetRawModesAgain();
        UpdateSize();
        presenter_.RequestFullRepaint();
    }
    // Waiting for a frame, the frame's own Present is the repaint.
    if (RepaintWaiting() && !waitingForFrame_ && presenter_.MsUntilRepaintDue() == 0) RepaintNow();
}

void TerminalHost::HoldWhileTooSmall() {
    if (!presenter_.TooSmall() || !ownership_.Taken()) return;
    input_.ForgetEscape();
    while (presenter_.TooSmall() && ownership_.Taken() && !input_.EscapeSeen() && !TerminalRecord.StopSignalled &&
           !input_.Closed()) {
        presenter_.ShowSizeNotice(ownership_.InsideTmux());
        PumpInput(-1);
    }
    if (input_.EscapeSeen()) escapePending_ = true;
    input_.DropEvents();
    presenter_.ScreenLost();
    RepaintNow();
}

}  // namespace zirk
