#include <gtest/gtest.h>

#include "host/frame_pacing.h"

namespace zirk {
namespace {

TEST(FrameHasElapsed, EndsAtExactlyOneSixtieth) {
    EXPECT_FALSE(FrameHasElapsed(9, 600));
    EXPECT_TRUE(FrameHasElapsed(10, 600));
    EXPECT_TRUE(FrameHasElapsed(11, 600));
    EXPECT_FALSE(FrameHasElapsed(166666, 10000000));
    EXPECT_TRUE(FrameHasElapsed(166667, 10000000));
    EXPECT_FALSE(FrameHasElapsed(-5, 600));  // a counter that stepped back keeps waiting
}

}  // namespace
}  // namespace zirk
