/*
 * Compares the console window's visible cells with the grid and words the question for a window
 * that is too small; the caller shows it and passes the answer to PlayerDeclines.
 */
#include "platform/windows/window_fit.h"

#include "render/screen_buffer.h"

namespace zirk {

bool WindowFitsGrid(const SMALL_RECT& window, wchar_t (&notice)[WindowNoticeCapacity]) {
    // Both edges count: Left 0 and Right 79 make 80 columns.
    const int columns = window.Right - window.Left + 1;
    const int rows = window.Bottom - window.Top + 1;
    // Emptied first, so that a window that fits leaves a valid, empty text.
    notice[0] = 0;
    // Both sizes must suffice: 120 by 30 fails on its rows.
    if (columns >= ScreenColumns && rows >= ScreenRows) return true;
    wsprintfW(notice,
              L"This console window shows %d by %d character cells; ZIRK needs %d by %d, so "
              L"part of the well would be cut off.\n\n"
              L"Windows Terminal keeps the size of its tab whatever a program asks. Start the "
              L"game with zirk.cmd, next to zirk.exe: it opens a classic console window, "
              L"which the game sizes itself. Or, in Windows Terminal's Settings, Startup: set "
              L"the launch size to at least %d columns and %d rows, or the default terminal "
              L"application to Windows Console Host. If the window cannot grow that large, "
              L"choose a smaller font.\n\n"
              L"Play anyway in this window?",
              columns, rows, ScreenColumns, ScreenRows, ScreenColumns, ScreenRows);
    return false;
}

bool PlayerDeclines(int answer) { return answer == IDNO; }

}  // namespace zirk
