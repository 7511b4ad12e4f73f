/*
 * Checks which printed escape-time texts count as slow: a number above 10, with or without its
 * newline. Empty, negative, non-numeric and very large texts do not.
 */
#include "platform/terminal/tmux_advice.h"

#include <gtest/gtest.h>

namespace zirk {
namespace {

TEST(TmuxAdvice, OnlyAnEscapeTimeAboveTenMillisecondsIsSlow) {
    const struct {
        const char* Shown;
        bool Slow;
    } cases[] = {
        {"500\n", true}, {"11\n", true}, {"10\n", false}, {"0\n", false}, {"500", true},
        {"", false}, {"\n", false}, {"-5\n", false}, {"fast\n", false}, {"99999999999\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeTimeIsSlow(c.Shown), c.Slow) << '"' << c.Shown << '"';
}

}  // namespace
}  // namespace zirk
