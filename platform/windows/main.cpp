#include "host/program_run.h"
#include "platform/game_command_line.h"
#include "platform/windows/windows_console_host.h"

int wmain(int argc, wchar_t** argv) {
    if (const int status = zirk::HandleGameCommandLine(argc, argv); status >= 0) return status;
    zirk::WindowsConsoleHost host;
    return zirk::RunGameAsProgram(host);
}
