#pragma once
#include <csignal>
#include <cstddef>

#include <termios.h>

namespace zirk {

class KeyRecord;

constexpr size_t RestoreCapacity = 128;
constexpr size_t HandledSignalCapacity = 64;  // every signal there is, real-time ones included

struct SavedSignalAction {
    int Signal;
    struct sigaction Action;
};

// What the signal handlers may touch: the terminal host record. Handlers only store
// flags, write the prebuilt restore bytes and the saved modes, and wake the main loop
// through a pipe; everything else happens on the game thread.
struct TerminalHostRecord {
    termios SavedTermios;
    volatile sig_atomic_t TermiosSaved;
    // Gives the terminal back; empty while the terminal is not taken over.
    char RestoreBytes[RestoreCapacity];
    volatile sig_atomic_t RestoreLength;
    volatile sig_atomic_t StopSignalled;     // the first SIGHUP, SIGTERM or SIGQUIT that came, or 0
    volatile sig_atomic_t SuspendRequested;  // SIGTSTP, SIGTTIN or SIGTTOU
    volatile sig_atomic_t Continued;         // SIGCONT
    volatile sig_atomic_t Resized;           // SIGWINCH
    int WakeRead;
    int WakeWrite;
    // --record: the game's record and its file, which a fatal signal completes with what is
    // not yet written; null and -1 otherwise.
    const KeyRecord* volatile Record;
    volatile sig_atomic_t RecordFile;
    // Dispositions replaced at install, put back at removal.
    SavedSignalAction PreviousActions[HandledSignalCapacity];
    size_t PreviousCount;
};

extern TerminalHostRecord TerminalRecord;

// Opens the wake pipe and installs the handlers, keeping the previous dispositions.
void InstallSignalHandlers();
// Puts the previous dispositions back and closes the wake pipe.
void RemoveSignalHandlers();
// After a signal asked the game to end and the terminal is back: dies of that signal, with
// its default action, so that the caller sees the usual status (128 + the signal's number).
// Returns only when no such signal came.
void DieOfStopSignal();
// While the terminal is given back for a suspend: SIGTSTP does its default thing.
void UseDefaultSuspend();
void CatchSuspend();
// Empties the wake pipe.
void DrainWakePipe();

}  // namespace zirk
