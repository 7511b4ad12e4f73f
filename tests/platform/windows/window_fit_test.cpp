/*
 * Tests the decision whether a console window is large enough for the 80 by 50 grid, and the
 * question put to the player when it is not. WindowFitsGrid takes a window rectangle and a
 * caller's buffer, returns the verdict and leaves the notice in the buffer, empty when the window
 * fits. PlayerDeclines turns the message box's answer into a decision to stop. Rectangles and
 * answers are passed in as plain values, so no window is opened.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "platform/windows/window_fit.h"

namespace zirk {
namespace {

struct FitCase {
    const char* Name;
    SMALL_RECT Window;  // as srWindow has it: edges inclusive
    bool Fits;
    const wchar_t* Sizes;  // what the notice must say, when there is one
};

TEST(WindowFitsGrid, MeasuresTheVisibleWindowAndTellsThePlayerBothSizes) {
    // A size is last edge - first edge + 1, so rows 20 to 49 make 30. The widest case gives 32767
    // + 32768 + 1 = 65536, which needs arithmetic wider than 16 bits.
    const FitCase cases[] = {
        {"80x50, as the host sets it", {0, 0, 79, 49}, true, nullptr},
        {"80x30, a Windows Terminal tab cutting off the bottom", {0, 0, 79, 29}, false,
         L"shows 80 by 30 character cells; ZIRK needs 80 by 50"},
        {"120x30, wide but too short", {0, 0, 119, 29}, false,
         L"shows 120 by 30 character cells; ZIRK needs 80 by 50"},
        {"79x50, one column short", {0, 0, 78, 49}, false, L"shows 79 by 50"},
        {"80x49, one row short", {0, 0, 79, 48}, false, L"shows 80 by 49"},
        {"80x30 scrolled to the bottom: the size counts, not the place", {0, 20, 79, 49}, false,
         L"shows 80 by 30"},
        {"larger than the grid", {0, 0, 119, 59}, true, nullptr},
        {"the widest window a SMALL_RECT holds, one row high", {-32768, 0, 32767, 0}, false,
         L"shows 65536 by 1"},
    };
    for (const FitCase& c : cases) {
        wchar_t notice[WindowNoticeCapacity];
        // Starting from a non-empty buffer makes the empty-notice check below prove that the call
        // wrote the terminator.
        notice[0] = L'?';
        EXPECT_EQ(WindowFitsGrid(c.Window, notice), c.Fits) << c.Name;
        if (c.Fits) {
            EXPECT_EQ(notice[0], 0) << c.Name;
            continue;
        }
        EXPECT_NE(std::wcsstr(notice, c.Sizes), nullptr) << c.Name;
        EXPECT_LT(std::wcslen(notice), static_cast<size_t>(WindowNoticeCapacity)) << c.Name;
    }
}

TEST(WindowFitsGrid, NoticeSaysWhatToDoAndAsksWhetherToPlayAnyway) {
    wchar_t notice[WindowNoticeCapacity];
    ASSERT_FALSE(WindowFitsGrid({0, 0, 119, 29}, notice));
    for (const wchar_t* advice :
         {L"zirk.cmd", L"Windows Terminal", L"launch size to at least 80 columns and 50 rows",
          L"Windows Console Host", L"smaller font", L"Play anyway in this window?"}) {
        EXPECT_NE(std::wcsstr(notice, advice), nullptr) << "no \"" << advice << "\"";
    }
    const size_t length = std::wcslen(notice);
    EXPECT_EQ(notice[length - 1], L'?');  // the box's Yes and No answer it
}

// The test must be for IDNO itself: stopping on whatever is not IDYES would end the game when no
// box appeared.
TEST(PlayerDeclines, OnlyNoEndsTheGame) {
    struct AnswerCase {
        int Answer;
        bool Declines;
    };
    const AnswerCase cases[] = {
        {IDNO, true},
        {IDYES, false},
        {0, false},   // the box could not be made
        {-1, false},  // Wine without a display
    };
    for (const AnswerCase& c : cases) {
        EXPECT_EQ(PlayerDeclines(c.Answer), c.Declines) << "answer " << c.Answer;
    }
}

}  // namespace
}  // namespace zirk
