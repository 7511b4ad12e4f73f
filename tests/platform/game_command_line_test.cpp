#include <gtest/gtest.h>

#include "platform/game_command_line.h"

namespace zirk {
namespace {

// Every option refuses a second use and a practice level written otherwise than the
// settings write it, with status 2 and one line.
TEST(GameCommandLine, RefusesARepeatedOptionAndAnOddLevel) {
    const struct {
        bool hasPanel;
        std::vector<const char*> arguments;
        int status;
    } cases[] = {
        {true, {"zirk", "--no-panel"}, -1},
        {true, {"zirk", "--no-panel", "--no-panel"}, 2},
        {false, {"zirk", "--panel"}, -1},
        {false, {"zirk", "--panel", "--panel"}, 2},
        {true, {"zirk", "--practice", "from=100"}, -1},
        {true, {"zirk", "--practice", "from=0100"}, 2},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const GameCommandLine<char> line =
            ParseGameCommandLine(static_cast<int>(c.arguments.size()), c.arguments.data(), c.hasPanel);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(line.ExitStatus, c.status) << c.arguments.back();
        EXPECT_EQ(said.empty(), c.status != 2) << said;
    }
}

}  // namespace
}  // namespace zirk
