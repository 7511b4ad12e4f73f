#include "host/program_run.h"

#include <cstdio>
#include <exception>

#include "host/console_host.h"
#include "host/main_loop.h"

namespace zirk {

int RunGameAsProgram(ConsoleHost& host) {
    // Without a handler here an escaping exception ends the process in std::terminate,
    // which need not unwind: the console would stay taken over.
    try {
        RunGame(host);
        return 0;
    } catch (const std::exception& error) {
        host.Close();
        std::fprintf(stderr, "zirk: %s\n", error.what());
    } catch (...) {
        host.Close();
        std::fputs("zirk: unexpected error\n", stderr);
    }
    return 1;
}

}  // namespace zirk
