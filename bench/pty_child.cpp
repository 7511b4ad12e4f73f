/*
 * Forks a child onto its own pseudo-terminal, then lets the parent empty the master side and
 * answer the child's terminal query.
 */
#include "bench/pty_child.h"

#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zirk {

pid_t StartInPty(int& master, uint16_t columns, uint16_t rows) {
    winsize size = {};
    size.ws_row = rows;
    size.ws_col = columns;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        // Only a session leader can take a controlling terminal, so this comes before TIOCSCTTY.
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        close(master);
        close(slave);
        setenv("TERM", "xterm-256color", 1);
        unsetenv("TMUX");
        return 0;
    }
    // An open copy here would keep the slave side alive after the child exits.
    close(slave);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return child;
}

void Drain(int master, bool& answered) {
    char bytes[65536];
    const ssize_t count = read(master, bytes, sizeof bytes);
    if (count <= 0 || answered) return;
    if (std::string(bytes, static_cast<size_t>(count)).find("\x1b[c") != std::string::npos) {
        // A short or failed write leaves answered false, so a later query gets another try.
        answered = write(master, "\x1b[?62c", 6) == 6;
    }
}

}  // namespace zirk
