#pragma once
#include <cstdint>

#include "host/control_events.h"
#include "host/practice.h"

namespace zirk {

struct ScreenBuffer;

// The console services the main loop runs over. One backend per home: the Windows
// console, POSIX terminals, and a headless one for tests and the simulator.
class ConsoleHost {
public:
    virtual ~ConsoleHost() = default;

    // Takes the console over and sets Running to 1, or to 0 when the player declines to
    // play in it (Close still gives it back). Called once, before anything else.
    virtual void Open() = 0;
    // Gives the console back. Safe to call more than once; only the first call acts.
    virtual void Close() = 0;
    // Milliseconds from a system clock; taken once at start as TickSeed.
    virtual uint32_t GetTickCount() = 0;
    // Returns when the next 60 Hz frame may start.
    virtual void WaitForFrame() = 0;
    // Fills Keys with this frame's key bits and Controls with the Escape, F3, F4 and pause
    // events that came, in order; the main loop applies them (ApplyControlEvents). While
    // BlockingInput is set, waits for the next console input event first.
    virtual void SampleKeys() = 0;
    // Writes all 4000 cells to the console in one go.
    virtual void Present(const ScreenBuffer& screen) = 0;
    // Shows the end-of-game report and returns once the player has dismissed it.
    virtual void ShowReport(const char16_t* text) = 0;
    // A game ended without the box (Escape, a signal, the finished state): its report, to be
    // printed once the console is given back. Called once per such game, after its last frame.
    virtual void KeepReport(const char16_t* text) { (void)text; }
    // A line about the game that just ended (its new bests), UTF-8, to go out with its
    // report: after the report's text where the host prints the reports.
    virtual void KeepNote(const char* line) { (void)line; }
    // Asked after the report box: true when the player chose another game in this console.
    virtual bool PlayAgain() { return false; }
    // The practice settings the game is made with, taken with TickSeed; none by default.
    virtual PracticeSettings Practice() const { return {}; }

    // Key bits sampled this frame, one byte per player index (index 1 is always 0).
    // Written by SampleKeys; RunFrame hands them to UpdateHeldAndPressed.
    uint8_t Keys[2] = {0, 0};
    // Control events of this frame, in order (SampleKeys fills them).
    ControlEvents Controls;
};

}  // namespace zirk
