/*
 * Checks the choice of a processor and the wait between frames. The wait tests use a host that is
 * never opened and set its counter fields by hand, so they measure only WaitForFrame.
 */
#include <gtest/gtest.h>

#include "platform/windows/pacing.h"
#include "platform/windows/windows_console_host.h"

namespace zirk {
namespace {

// 0xA0 has bits 5 and 7 set and gives 0x20; an empty mask stays 0.
TEST(LowestProcessor, KeepsOnlyTheLowestBit) {
    EXPECT_EQ(LowestProcessor(12), 4u);  // processors 2 and 3 pin to 2
    EXPECT_EQ(LowestProcessor(1), 1u);
    EXPECT_EQ(LowestProcessor(0xA0), 0x20u);
    EXPECT_EQ(LowestProcessor(0x8000000000000000ull), 0x8000000000000000ull);
    EXPECT_EQ(LowestProcessor(0), 0u);
}

// Frames are measured from the end of the previous wait, on the counter itself.
TEST(WaitForFrame, FirstReturnsAtOnceLaterOnesAFullFrameApart) {
    WindowsConsoleHost host;
    LARGE_INTEGER frequency;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    host.HasPerformanceCounter = true;
    host.CounterFrequency = frequency.QuadPart;

    LARGE_INTEGER before;
    QueryPerformanceCounter(&before);
    host.WaitForFrame();
    LARGE_INTEGER after;
    QueryPerformanceCounter(&after);
    // The stored count must lie between the two readings, so it was taken during this call.
    EXPECT_GE(host.LastFrameCount, before.QuadPart);
    EXPECT_LE(host.LastFrameCount, after.QuadPart);

    for (int frame = 0; frame < 3; ++frame) {
        const int64_t previous = host.LastFrameCount;
        host.WaitForFrame();
        // Only a lower bound, as the system may wake the thread late.
        EXPECT_TRUE(FrameHasElapsed(host.LastFrameCount - previous, frequency.QuadPart));
    }
}

TEST(WaitForFrame, WithoutCounterSleepsAndLeavesTheCountAlone) {
    WindowsConsoleHost host;
    // An arbitrary mark that shows any write to the count.
    host.LastFrameCount = 1234;
    host.WaitForFrame();
    EXPECT_EQ(host.LastFrameCount, 1234);
}

}  // namespace
}  // namespace zirk
