#pragma once
#include <cstdint>

namespace zirk {

class ConsoleHost;

enum class GameEnd : uint8_t {
    GameOver,    // player 0 topped out; the report was shown
    Stopped,     // Running became 0: Escape or the console closed
    FrameLimit,  // the caller's frame limit was reached (simulator and tests only)
};

// Puts every game global back to its program-start value, so that a process can run
// more than one game (tests, the simulator).
void ResetGameGlobals();

// Start-up, the frame loop and the report, over the given console. frameLimit 0 runs
// until the game ends. Close is called on every way out, also when an exception leaves.
GameEnd RunGame(ConsoleHost& host, uint32_t frameLimit = 0);

}  // namespace zirk
