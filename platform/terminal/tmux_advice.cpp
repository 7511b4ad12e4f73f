#include "platform/terminal/tmux_advice.h"

#include <cstdio>

namespace zirk {

bool EscapeTimeIsSlow(std::string_view shown) {
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) shown.remove_suffix(1);
    if (shown.empty() || shown.size() > 9) return false;
    long milliseconds = 0;
    for (const char c : shown) {
        if (c < '0' || c > '9') return false;
        milliseconds = milliseconds * 10 + (c - '0');
    }
    return milliseconds > QuickEscapeTimeMs;
}

bool TmuxEscapeTimeIsSlow() {
    // The TMUX variable names the server, so a plain tmux asks the one the game runs in.
    std::FILE* answer = popen("tmux show -sv escape-time 2>/dev/null", "r");
    if (answer == nullptr) return false;
    char text[32] = {};
    const size_t length = std::fread(text, 1, sizeof text - 1, answer);
    const int status = pclose(answer);
    return status == 0 && EscapeTimeIsSlow(std::string_view(text, length));
}

}  // namespace zirk
