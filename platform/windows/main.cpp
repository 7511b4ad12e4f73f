#include <cstdio>

#include "host/program_run.h"
#include "platform/game_command_line.h"
#include "platform/windows/windows_console_host.h"

int wmain(int argc, wchar_t** argv) {
    const zirk::GameCommandLine<wchar_t> commandLine = zirk::ParseGameCommandLine(argc, argv, false);
    if (commandLine.ExitStatus >= 0) return commandLine.ExitStatus;
    // The console build has no file options yet: refused before the console is touched.
    if (commandLine.RecordPath != nullptr || commandLine.ReplayPath != nullptr) {
        std::fputs("zirk: --record and --replay need the terminal build for now; record with zirk-sim\n", stderr);
        return 2;
    }
    zirk::WindowsConsoleHost host;
    return zirk::RunGameAsProgram(host);
}
