// The game in a POSIX terminal.
#include <cstdio>

#include "host/program_run.h"
#include "platform/terminal/terminal_host.h"
#include "platform/terminal/terminal_signals.h"

int main() {
    if (!zirk::TerminalHost::StandardStreamsAreTerminals()) {
        std::fputs("zirk: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    zirk::TerminalHost host;
    const int status = zirk::RunGameAsProgram(host);
    zirk::DieOfStopSignal();
    return status;
}
