#include "platform/terminal/terminal_signals.h"

#include <cerrno>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

#include "host/key_record.h"
#include "host/running.h"

namespace zirk {

TerminalHostRecord TerminalRecord = {{}, 0, {}, 0, 0, 0, 0, 0, -1, -1, nullptr, -1, {}, 0};

namespace {

// The system asks the program to end: hang-up (the terminal closed), termination and
// quit, like the console's close, logoff and shutdown events.
constexpr int StopSignals[] = {SIGHUP, SIGTERM, SIGQUIT};
// Faults, and every other signal whose default action ends the process: give the terminal
// back, then die of the same signal. The real-time signals are added at install.
constexpr int CrashSignals[] = {
    SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,  SIGABRT, SIGTRAP, SIGSYS,  SIGUSR1, SIGUSR2,
    SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE,
#ifdef __linux__
    SIGSTKFLT, SIGPWR, SIGIO,  // elsewhere these are missing or ignored by default
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};
// Ctrl+C does not end the game; an interrupt sent from elsewhere is swallowed the same way.
constexpr int IgnoredSignals[] = {SIGINT};
// A read or a change of modes from the background stops the game as Ctrl+Z does, with the
// terminal given back while it is stopped.
constexpr int OtherSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH};

#ifdef SIGRTMIN
constexpr size_t RealTimeSignalsAtMost = 32;
#else
constexpr size_t RealTimeSignalsAtMost = 0;
#endif
static_assert(std::size(StopSignals) + std::size(CrashSignals) + std::size(IgnoredSignals) +
                  std::size(OtherSignals) + RealTimeSignalsAtMost <=
              HandledSignalCapacity, "more signals are handled than HandledSignalCapacity holds");

void Wake() {
    const int savedErrno = errno;
    if (TerminalRecord.WakeWrite >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = write(TerminalRecord.WakeWrite, &byte, 1);
    }
    errno = savedErrno;
}

void OnStop(int signal) {
    if (TerminalRecord.StopSignalled == 0) TerminalRecord.StopSignalled = signal;
    Running.store(0);
    Wake();
}

void OnSuspend(int) {
    TerminalRecord.SuspendRequested = 1;
    Wake();
}

void OnContinue(int) {
    TerminalRecord.Continued = 1;
    Wake();
}

void OnResize(int) {
    TerminalRecord.Resized = 1;
    Wake();
}

// The frames played so far, so that the record replays up to the crash.
void CompleteRecord() {
    const KeyRecord* record = TerminalRecord.Record;
    const int file = TerminalRecord.RecordFile;
    if (record == nullptr || file < 0) return;
    [[maybe_unused]] ssize_t written = write(file, record->Unwritten(), record->UnwrittenLength());
    char tail[KeyRecord::TailCapacity];
    written = write(file, tail, record->FormatTail(tail));
}

void OnCrash(int signal) {
    if (TerminalRecord.RestoreLength > 0) {
        [[maybe_unused]] const ssize_t written =
            write(STDOUT_FILENO, TerminalRecord.RestoreBytes, static_cast<size_t>(TerminalRecord.RestoreLength));
    }
    if (TerminalRecord.TermiosSaved) tcsetattr(STDIN_FILENO, TCSAFLUSH, &TerminalRecord.SavedTermios);
    CompleteRecord();
    // The handler was reset to the default on entry and the signal is not blocked here.
    raise(signal);
}

void Install(int signal, void (*handler)(int), int flags) {
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    if (TerminalRecord.PreviousCount == HandledSignalCapacity) return;
    SavedSignalAction& saved = TerminalRecord.PreviousActions[TerminalRecord.PreviousCount];
    if (sigaction(signal, &action, &saved.Action) == 0) {
        saved.Signal = signal;
        ++TerminalRecord.PreviousCount;
    }
}

void InstallSuspendHandler(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTSTP, &action, nullptr);
}

// pipe2 is not in every POSIX system: the same pipe, made non-blocking and close-on-exec
// by hand before any handler can write to it.
bool OpenWakePipe(int pipeEnds[2]) {
    if (pipe(pipeEnds) != 0) return false;
    for (int i = 0; i < 2; ++i) {
        const int status = fcntl(pipeEnds[i], F_GETFL);
        if (status == -1 || fcntl(pipeEnds[i], F_SETFL, status | O_NONBLOCK) == -1 ||
            fcntl(pipeEnds[i], F_SETFD, FD_CLOEXEC) == -1) {
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            return false;
        }
    }
    return true;
}

}  // namespace

void InstallSignalHandlers() {
    int pipeEnds[2];
    if (OpenWakePipe(pipeEnds)) {
        TerminalRecord.WakeRead = pipeEnds[0];
        TerminalRecord.WakeWrite = pipeEnds[1];
    }
    TerminalRecord.StopSignalled = 0;
    TerminalRecord.SuspendRequested = 0;
    TerminalRecord.Continued = 0;
    TerminalRecord.Resized = 0;
    TerminalRecord.PreviousCount = 0;
    // No SA_RESTART: a signal must end a waiting poll so the loop sees it at once.
    for (int signal : StopSignals) Install(signal, OnStop, 0);
    // sa_flags is an int while the flag macros are unsigned.
    constexpr int CrashFlags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
    for (int signal : CrashSignals) Install(signal, OnCrash, CrashFlags);
#ifdef SIGRTMIN
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Install(signal, OnCrash, CrashFlags);
#endif
    for (int signal : IgnoredSignals) Install(signal, SIG_IGN, 0);
    constexpr void (*OtherHandlers[])(int) = {OnSuspend, OnSuspend, OnSuspend, OnContinue, OnResize};
    static_assert(std::size(OtherHandlers) == std::size(OtherSignals), "OtherHandlers: one handler for each of OtherSignals");
    for (size_t i = 0; i < std::size(OtherSignals); ++i) Install(OtherSignals[i], OtherHandlers[i], 0);
}

void RemoveSignalHandlers() {
    while (TerminalRecord.PreviousCount > 0) {
        const SavedSignalAction& saved = TerminalRecord.PreviousActions[--TerminalRecord.PreviousCount];
        sigaction(saved.Signal, &saved.Action, nullptr);
    }
    if (TerminalRecord.WakeRead >= 0) close(TerminalRecord.WakeRead);
    if (TerminalRecord.WakeWrite >= 0) close(TerminalRecord.WakeWrite);
    TerminalRecord.WakeRead = -1;
    TerminalRecord.WakeWrite = -1;
}

void DieOfStopSignal() {
    const int signal = TerminalRecord.StopSignalled;
    if (signal == 0) return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal);
    sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(signal);
}

void UseDefaultSuspend() { InstallSuspendHandler(SIG_DFL); }

void CatchSuspend() { InstallSuspendHandler(OnSuspend); }

void DrainWakePipe() {
    char bytes[64];
    while (TerminalRecord.WakeRead >= 0 && read(TerminalRecord.WakeRead, bytes, sizeof bytes) > 0) {
    }
}

}  // namespace zirk
