// Makes sure Wine's desktop exists and keeps it: prints "desktop ready" once the desktop
// window is there, then stays until the Wine server is stopped.
// Wine's console needs the desktop for the first key typed on a terminal. Without one it
// starts the desktop process itself, holding its console lock for ten seconds meanwhile,
// so that a key sent then does not reach the program in time; and the desktop process
// quits one second after the last other program of the desktop has ended.
#include <cstdio>

#include "platform/windows/win32.h"

int main() {
    if (GetDesktopWindow() == nullptr) {
        std::puts("no desktop window");
        return 1;
    }
    std::puts("desktop ready");
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
