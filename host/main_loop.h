#pragma once
#include <cstdint>

namespace zirk {

class ConsoleHost;
class KeyRecord;

enum class GameEnd : uint8_t {
    GameOver,    // player 0 topped out; the report was shown
    Stopped,     // Running became 0: Escape or the console closed
    FrameLimit,  // the caller's frame limit was reached (simulator and tests only)
};

// What one frame left behind: the game goes on, or the loop must leave.
enum class FrameOutcome : uint8_t {
    Continue,
    GameOver,  // player 0 topped out; the report was shown
    Stopped,   // Running became 0
};

// Puts every game global back to its program-start value, so that a process can run
// more than one game (tests, the simulator, the web page's next game): the core's records
// in one assignment (GameRecords), then Running, BlockingInput and Paused.
void ResetGameGlobals();

// Start-up: opens the console, takes TickSeed and makes both players. False when Running
// is not 1 afterwards; no frame may run then.
bool StartGame(ConsoleHost& host);

// Another game in the console that is already open, as if the program had just started:
// every game global reset (ResetGameGlobals), Running 1, a new TickSeed, both players made.
void StartNextGame(ConsoleHost& host);

// One whole frame, from the frame wait to the end-of-game test, the report included; while
// Paused after the frame's control events, only the wait, the keys and a Present. The
// frame's keys and Escape go to record, when given; after a game over's frame the record is
// finished before the report is shown.
FrameOutcome RunFrame(ConsoleHost& host, KeyRecord* record = nullptr);

// The end: finishes the record, when given, and gives the console back.
void EndGame(ConsoleHost& host, KeyRecord* record = nullptr);

// Ends the game (EndGame) on every way out of the scope it guards, an exception included.
class EndGameOnExit {
public:
    explicit EndGameOnExit(ConsoleHost& host, KeyRecord* record = nullptr) : host_(host), record_(record) {}
    ~EndGameOnExit() { EndGame(host_, record_); }
    EndGameOnExit(const EndGameOnExit&) = delete;
    EndGameOnExit& operator=(const EndGameOnExit&) = delete;

private:
    ConsoleHost& host_;
    KeyRecord* record_;
};

// Start-up, the frame loop and the end, over the given console, for hosts that may block.
// frameLimit 0 runs until the game ends. The console is closed on every way out, also
// when an exception leaves.
GameEnd RunGame(ConsoleHost& host, uint32_t frameLimit = 0);

}  // namespace zirk
