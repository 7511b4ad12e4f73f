#include "host/main_loop.h"

#include "host/console_host.h"

namespace zirk {

void ResetGameGlobals() {}

GameEnd RunGame(ConsoleHost& host, uint32_t frameLimit) {
    (void)frameLimit;
    host.Open();
    host.Close();
    return GameEnd::Stopped;
}

}  // namespace zirk
