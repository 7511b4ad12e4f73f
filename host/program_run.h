#pragma once

namespace zirk {

class ConsoleHost;
class KeyRecord;

// A program's games, for its main: one game, then another for as long as the player asks
// for one after the report (ConsoleHost::PlayAgain). A game that ends without the report
// box still leaves its report with the host (KeepReport). Every frame goes to record when
// one is given, and the record is finished however the game ends. An exception leaving the
// loop gives the console back first, then gets one line on standard error. Returns the exit
// status: 0, or 1 after such an error.
int RunGameAsProgram(ConsoleHost& host, KeyRecord* record = nullptr);

}  // namespace zirk
