#include "host/program_run.h"
#include "platform/windows/windows_console_host.h"

int wmain() {
    zirk::WindowsConsoleHost host;
    return zirk::RunGameAsProgram(host);
}
