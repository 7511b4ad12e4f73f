#pragma once
#include <cstdint>
#include <cstdio>

#include "bench/memory_sink.h"
#include "render/screen_buffer.h"

namespace zirk::bench {

// The yardstick for the terminal backend's own screen diff: the same grids shown through
// curses (its virtual screen and refresh) on an xterm-256color terminal of 80 by 50 cells.
// Its output goes to a file in memory and is counted. One instance per process: curses is global.
class CursesPresenter {
public:
    CursesPresenter();
    ~CursesPresenter();
    CursesPresenter(const CursesPresenter&) = delete;
    CursesPresenter& operator=(const CursesPresenter&) = delete;

    // Puts every cell into curses' screen and refreshes the terminal.
    void Present(const ScreenBuffer& screen);
    // The next Present clears the terminal and paints every cell, as on a fresh terminal.
    void RepaintAll();
    // Bytes curses has written since the last call.
    uint64_t TakeBytesWritten();

private:
    MemorySink sink_;
    std::FILE* output_;
    std::FILE* input_;
    void* terminal_;
};

}  // namespace zirk::bench
