// Shows game grids through curses, with a memory file as its terminal, so that the output can be
// counted in bytes. The constructor sets up the terminal and its colour pairs, Present fills
// stdscr and lets curses send what changed, and TakeBytesWritten reads the count from the sink.
#define NCURSES_WIDECHAR 1
#include "bench/curses_presenter.h"

#include <clocale>
#include <cstdlib>
#include <ncursesw/curses.h>
#include <unistd.h>

#include "platform/terminal/screen_diff.h"

namespace zirk::bench {

namespace {

// Colour pair 1 + the low attribute byte: the same colours the terminal backend sends.
short PairFor(uint16_t attributes) { return static_cast<short>(1 + (attributes & 0xFF)); }

// Bit 3 is the bright half of the palette: index 9 gives AnsiColourIndex(1) + 8.
short CursesColour(uint8_t consoleIndex) {
    return static_cast<short>(AnsiColourIndex(consoleIndex & 0x7) + ((consoleIndex & 0x8) ? 8 : 0));
}

// What the terminal backend shows for a code unit: controls become spaces.
wchar_t ShownCharacter(uint16_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xD800 && c <= 0xDFFF)) return L' ';
    return static_cast<wchar_t>(c);
}

}  // namespace

CursesPresenter::CursesPresenter() {
    std::setlocale(LC_ALL, "C.UTF-8");
    // A file has no window size to ask for, so the size comes from the environment, which must be
    // set before newterm.
    setenv("LINES", "50", 1);
    setenv("COLUMNS", "80", 1);
    // The stream owns a duplicate, so fclose leaves the sink's descriptor open; both share one
    // file offset.
    output_ = fdopen(dup(sink_.Descriptor()), "w");
    input_ = std::fopen("/dev/null", "r");
    SCREEN* screen = newterm("xterm-256color", output_, input_);
    terminal_ = screen;
    set_term(screen);
    start_color();
    for (int attributes = 0; attributes < 256; ++attributes) {
        // Attribute 0x1F becomes pair 32: foreground 15, background 1.
        init_pair(PairFor(static_cast<uint16_t>(attributes)), CursesColour(attributes & 0xF),
                  CursesColour((attributes >> 4) & 0xF));
    }
    curs_set(0);
    // Drops the start-up bytes from the first count.
    TakeBytesWritten();
}

CursesPresenter::~CursesPresenter() {
    // endwin still writes to output_, so the streams close last.
    endwin();
    delscreen(static_cast<SCREEN*>(terminal_));
    std::fclose(output_);
    std::fclose(input_);
}

void CursesPresenter::Present(const ScreenBuffer& screen) {
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            const CharInfo& cell = screen.Cells[row * ScreenColumns + column];
            const wchar_t text[2] = {ShownCharacter(cell.Char), L'\0'};
            cchar_t shown;
            setcchar(&shown, text, A_NORMAL, PairFor(cell.Attributes), nullptr);
            mvwadd_wch(stdscr, row, column, &shown);
        }
    }
    wnoutrefresh(stdscr);
    doupdate();
    std::fflush(output_);
}

void CursesPresenter::RepaintAll() { clearok(stdscr, TRUE); }

uint64_t CursesPresenter::TakeBytesWritten() {
    std::fflush(output_);
    return sink_.TakeBytesWritten();
}

}  // namespace zirk::bench
