#pragma once
#include <cstdint>

#include "platform/windows/win32.h"

namespace zirk {

// The sleep in the wait between frames, woken a little before the frame is due (by the
// sleep's own mean lateness and a margin) so that the caller spins the rest on the counter.
// Under Wine a non-alertable delay sleeps in the process itself, to the microsecond, where a
// waitable timer wakes through Wine's server, milliseconds late on a busy machine. Windows'
// delay keeps the system's tick (15.6 ms), so there a high-resolution waitable timer
// sleeps, and the console's input wakes it too. With neither, nothing sleeps.
class FrameSleep {
public:
    enum class Woke { Due, Input };

    void Open(int64_t counterFrequency);
    void Close();
    // Asleep until shortly before frameEnd (counts of the performance counter), or until
    // input (may be null) has a record, with the timer: Input says the records wait to be read.
    Woke SleepUntil(int64_t frameEnd, int64_t now, HANDLE input);

private:
    using DelayExecution = LONG(NTAPI*)(BOOLEAN alertable, PLARGE_INTEGER interval);

    void Learn(int64_t wake);

    int64_t frequency_ = 0;
    DelayExecution delay_ = nullptr;  // Wine's, in the process
    HANDLE timer_ = nullptr;          // high resolution
    int64_t margin_ = 0;              // in counts
    int64_t lateness_ = 0;            // the sleep's mean lateness, in counts
};

}  // namespace zirk
