#pragma once
#include <cstddef>
#include <string_view>

namespace zirk {

// Writes to the terminal on a file description of its own that never blocks, so that
// waiting for a terminal that does not read can look at the stop signals: a game asked to
// end gives up on output that the terminal has not taken within a moment. A stream that is
// no terminal (a file) is written as it is.
class TerminalWriter {
public:
    explicit TerminalWriter(int stream) : stream_(stream) {}
    ~TerminalWriter() { Close(); }
    TerminalWriter(const TerminalWriter&) = delete;
    TerminalWriter& operator=(const TerminalWriter&) = delete;

    void Open();
    void Close();
    // All of bytes, waiting while the terminal is slow to read; gives up when the terminal
    // has gone, or when a stop signal has come and the terminal takes nothing for a while.
    void Write(const char* bytes, size_t count);
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }

private:
    int stream_;
    int own_ = -1;  // the description opened by Open, or -1
};

}  // namespace zirk
