#include "host/main_loop.h"
#include "platform/windows/windows_console_host.h"

int wmain() {
    zirk::WindowsConsoleHost host;
    zirk::RunGame(host);
    return 0;
}
