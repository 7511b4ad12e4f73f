#include "platform/terminal/terminal_write.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/terminal/terminal_signals.h"

namespace zirk {
namespace {

constexpr int WritableWaitMs = 100;

}  // namespace

void TerminalWriter::Open() {
    if (own_ >= 0 || !isatty(stream_)) return;
    const char* path = ttyname(stream_);
    // Not O_NONBLOCK on the stream itself: that would change it for the shell as well.
    if (path != nullptr) own_ = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

void TerminalWriter::Close() {
    if (own_ >= 0) close(own_);
    own_ = -1;
}

void TerminalWriter::Write(const char* bytes, size_t count) {
    const int file = own_ >= 0 ? own_ : stream_;
    while (count > 0) {
        const ssize_t written = write(file, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            if (TerminalRecord.StopSignalled) return;
        } else if (written < 0 && errno == EAGAIN) {
            pollfd output = {file, POLLOUT, 0};
            if (poll(&output, 1, WritableWaitMs) <= 0 && TerminalRecord.StopSignalled) return;
        } else {
            return;  // the terminal has gone; nothing more can be shown
        }
    }
}

}  // namespace zirk
