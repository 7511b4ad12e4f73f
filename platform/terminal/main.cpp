// The game in a POSIX terminal.
#include <cstdio>
#include <exception>

#include "host/main_loop.h"
#include "platform/terminal/terminal_host.h"

int main() {
    if (!zirk::TerminalHost::StandardStreamsAreTerminals()) {
        std::fputs("zirk: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    zirk::TerminalHost host;
    try {
        zirk::RunGame(host);
    } catch (const std::exception& error) {
        host.Close();
        std::fprintf(stderr, "zirk: %s\n", error.what());
        return 1;
    }
    return 0;
}
