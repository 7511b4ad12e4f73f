/*
 * Checks the host that plays without a window or keyboard. SampleKeys moves it on by one frame: it
 * takes that frame's keys and Escape from the script's runs, then lets the frame hook look at them
 * or replace them. Present and ShowReport keep what they were given for a test to read later. Open
 * leaves the global Running at 1, so the tests set it or the host's state back when they finish
 * with it.
 */
#include "platform/headless/headless_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/running.h"

namespace zirk {
namespace {

TEST(HeadlessHostTest, SamplesTheScriptFrameByFrameThenNoKeys) {
    // A run is the keys, Escape or not, and a number of frames. These three cover frames 1 and 2,
    // frame 3 and frame 4; the two frames sampled after them must give no keys.
    HeadlessHost host(0, {{0x10, false, 2}, {0, true, 1}, {0x48, false, 1}});
    host.Open();
    EXPECT_EQ(Running, 1);

    const struct {
        uint8_t keys;
        bool escape;
    } frames[] = {{0x10, false}, {0x10, false}, {0x00, true}, {0x48, false}, {0x00, false}, {0x00, false}};
    for (size_t i = 0; i < sizeof frames / sizeof frames[0]; ++i) {
        host.SampleKeys();
        EXPECT_EQ(host.Keys[0], frames[i].keys) << "frame " << i + 1;
        EXPECT_EQ(host.Keys[1], 0) << "frame " << i + 1;
        EXPECT_EQ(host.Controls.Has(ControlEvent::Escape), frames[i].escape) << "frame " << i + 1;
        // The count shows that an Escape is reported once and does not stay queued for the next
        // frame.
        EXPECT_EQ(host.Controls.Count, frames[i].escape ? 1 : 0) << "frame " << i + 1;
    }
    host.Close();
    Running = 0;
}

TEST(HeadlessHostTest, FrameHookRunsOncePerFrameAfterTheScriptAndMayReplaceTheKeys) {
    HeadlessHost host(0, {{0x10, false, 2}, {0x20, true, 1}});
    host.Open();
    struct Seen {
        uint32_t frame;
        uint8_t keys;
    };
    std::vector<Seen> seen;
    std::vector<bool> escapes;
    auto hook = [&](HeadlessHost& h, uint32_t frame) {
        // Noted before the replacement below, so seen holds the script's keys while host.Keys
        // holds what the game would get.
        seen.push_back({frame, h.Keys[0]});
        escapes.push_back(h.Controls.Has(ControlEvent::Escape));
        if (frame == 2) h.Keys[0] = 0x04;
    };
    host.SetFrameHook(hook);
    // The replacement lasts for frame 2 alone. Frame 3 has the script's 0x20 again, and frame 4,
    // past the script's end, has none.
    const uint8_t played[] = {0x10, 0x04, 0x20, 0x00};
    for (size_t i = 0; i < sizeof played; ++i) {
        host.SampleKeys();
        EXPECT_EQ(host.Keys[0], played[i]) << "frame " << i + 1;
    }
    // Stops the test here on a wrong count, since the lines below index into seen.
    ASSERT_EQ(seen.size(), 4u);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(seen[i].frame, i + 1);
    EXPECT_EQ(seen[1].keys, 0x10);  // the script's, before the hook replaced them
    EXPECT_EQ(seen[2].keys, 0x20);
    EXPECT_EQ(host.FramesSampled(), 4u);
    // The script's Escape is there for the hook and the main loop, in its frame only.
    EXPECT_EQ(escapes, (std::vector<bool>{false, false, true, false}));
    host.Close();
}

TEST(HeadlessHostTest, KeepsTheGridAndTheReportAndClosesOnce) {
    HeadlessHost host(0xDEADBEEF, {});
    EXPECT_EQ(host.GetTickCount(), 0xDEADBEEFu);
    host.Open();

    static ScreenBuffer grid{};
    // The remainder keeps the index inside the grid whatever its size.
    grid.Cells[4321 % ScreenCellCount] = CharInfo{u'x', 0x1F};
    host.Present(grid);
    grid.Cells[0] = CharInfo{u'y', 0x02};  // changes after Present are not seen
    EXPECT_EQ(host.PresentCount(), 1u);
    EXPECT_EQ(host.LastPresented().Cells[4321 % ScreenCellCount].Char, u'x');
    // The static grid started out zeroed, so 0 here means that Present kept its own copy and not a
    // reference to the caller's grid.
    EXPECT_EQ(host.LastPresented().Cells[0].Char, 0);

    EXPECT_FALSE(host.ReportShown());
    host.ShowReport(u"Grade:\t\t 9");
    EXPECT_TRUE(host.ReportShown());
    EXPECT_EQ(std::u16string(host.ReportText()), u"Grade:\t\t 9");

    host.Close();
    // A second Close must do nothing, and the count stays at 1.
    host.Close();
    EXPECT_EQ(host.CloseCount(), 1);
    Running = 0;
}

}  // namespace
}  // namespace zirk
