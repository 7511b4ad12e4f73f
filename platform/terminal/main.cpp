// The game in a POSIX terminal.
#include <cstdio>

#include "host/program_run.h"
#include "platform/game_command_line.h"
#include "platform/terminal/terminal_host.h"
#include "platform/terminal/terminal_signals.h"

int main(int argc, char** argv) {
    if (const int status = zirk::HandleGameCommandLine(argc, argv); status >= 0) return status;
    if (!zirk::TerminalHost::StandardStreamsAreTerminals()) {
        std::fputs("zirk: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    zirk::TerminalHost host;
    const int status = zirk::RunGameAsProgram(host);
    zirk::DieOfStopSignal();
    return status;
}
