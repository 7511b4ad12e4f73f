#pragma once
#include "platform/windows/win32.h"

namespace zirk {

// wsprintfW writes at most 1024 units, so a buffer of that size can never overflow.
constexpr int WindowNoticeCapacity = 1024;

constexpr wchar_t WindowNoticeCaption[] = L"ZIRK: the console window is too small";
// A question whose default answer, No, quits: Enter alone never starts a clipped game.
constexpr UINT WindowNoticeStyle = MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING | MB_SYSTEMMODAL;

// Whether the visible window of the game's buffer (srWindow, edges inclusive) shows all
// 80 by 50 cells. When it does not, notice gets what to tell the player: both sizes,
// how to get a window that fits, and the question whether to play anyway.
bool WindowFitsGrid(const SMALL_RECT& window, wchar_t (&notice)[WindowNoticeCapacity]);

// The player's answer to the notice. Only No ends the game: a box that could not be
// shown (0, or -1 under Wine without a display) lets it run as it would have.
bool PlayerDeclines(int answer);

}  // namespace zirk
