/*
 * Checks the text made from a replay's status, once as a title and once as rows of the side panel.
 * The same two states, one playing and one paused, go through both.
 */
#include "viewer/viewer_status.h"

#include <string>

#include <gtest/gtest.h>

#include "host/side_panel.h"

namespace zirk {
namespace {

// The row between its margins, trailing spaces left off.
std::u16string PanelText(const SidePanel& panel, int row) {
    std::u16string text;
    for (int column = 1; column < PanelColumns - 1; ++column) text += static_cast<char16_t>(panel.Cells[row * PanelColumns + column].Char);
    // For a row of spaces find_last_not_of returns npos, and npos + 1 is 0, so the result is
    // empty, as the last expected row needs.
    return text.substr(0, text.find_last_not_of(u' ') + 1);
}

TEST(ViewerStatus, TitleAndPanelSayReplaySpeedOrPausedClocksAndFrame) {
    // 1:23 and 30 frames is 1:23.50; the total 5:00 and 0 frames.
    const ViewerStatus playing = {false, 3, false, {1, 23, 30}, {5, 0, 0}, 5010, 18000, true};
    char16_t title[ViewerTitleCapacity];
    FormatViewerTitle(playing, title);
    EXPECT_EQ(std::u16string(title), u"REPLAY 2x 01:23:50 / 05:00:00 frame 5010 of 18000");
    const ViewerStatus paused = {true, 0, true, {0, 0, 1}, {0, 1, 0}, 2, 60, true};
    FormatViewerTitle(paused, title);
    // One frame is 1.67 hundredths of a second and shows as 01: the clock cuts off and does not
    // round.
    EXPECT_EQ(std::u16string(title), u"REPLAY paused 00:00:01 / 00:01:00 frame 2 of 60 hidden shown");

    SidePanel panel = {};
    DrawViewerStatus(playing, panel);
    const char16_t* rows[] = {u"REPLAY 2x", u"01:23:50", u"of 05:00:00", u"frame 5010", u"of 18000", u""};
    for (int i = 0; i < ViewerPanelRows; ++i) EXPECT_EQ(PanelText(panel, ViewerPanelFirstRow + i), rows[i]) << "row " << i;
    // Drawn over the first status without clearing the panel.
    DrawViewerStatus(paused, panel);
    EXPECT_EQ(PanelText(panel, ViewerPanelFirstRow), u"REPLAY paused");
    EXPECT_EQ(PanelText(panel, ViewerPanelFirstRow + 5), u"hidden shown");
}

}  // namespace
}  // namespace zirk
