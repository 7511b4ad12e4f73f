#include "platform/terminal/terminal_write.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace zirk {

void WriteToTerminal(const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = write(STDOUT_FILENO, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno == EAGAIN) {
            pollfd output = {STDOUT_FILENO, POLLOUT, 0};
            poll(&output, 1, 100);
        } else {
            return;  // the terminal has gone; nothing more can be shown
        }
    }
}

}  // namespace zirk
