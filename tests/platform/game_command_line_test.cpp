#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// --panel and --no-panel in both homes: the terminal's (whose panel shows where there is
// room) and the console's (80 columns unless --panel); never both at once.
TEST(GameCommandLine, PanelOptionsInBothHomes) {
    const struct {
        bool Terminal;
        std::vector<const char*> Arguments;
        int ExitStatus;
        bool ShowPanel, WidePanel;
    } cases[] = {
        {true, {}, -1, true, false},
        {true, {"--panel"}, -1, true, true},
        {true, {"--no-panel"}, -1, false, false},
        {false, {}, -1, true, false},
        {false, {"--panel"}, -1, true, true},
        {false, {"--no-panel"}, -1, false, false},
        {true, {"--panel", "--no-panel"}, BadInputStatus, true, true},
        {false, {"--no-panel", "--panel"}, BadInputStatus, false, false},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"zirk"};
        argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
        SCOPED_TRACE(std::string(c.Terminal ? "terminal" : "console") + ", " + std::to_string(c.Arguments.size()));
        const GameCommandLine<char> line = ParseGameCommandLine(static_cast<int>(argv.size()), argv.data(), c.Terminal);
        EXPECT_EQ(line.ExitStatus, c.ExitStatus);
        if (c.ExitStatus != -1) continue;
        EXPECT_EQ(line.ShowPanel, c.ShowPanel);
        EXPECT_EQ(line.WidePanel, c.WidePanel);
    }
}

}  // namespace
}  // namespace zirk
