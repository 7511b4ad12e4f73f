#pragma once

namespace zirk {

class ConsoleHost;

// A program's whole game, for its main: an exception leaving the loop gives the console
// back first, then gets one line on standard error. Returns the exit status: 0, or 1
// after such an error.
int RunGameAsProgram(ConsoleHost& host);

}  // namespace zirk
