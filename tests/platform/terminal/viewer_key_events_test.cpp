#include "platform/terminal/viewer_key_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_events_text.h"
#include "platform/terminal/key_decoder.h"

namespace zirk {
namespace {

// Bytes as a terminal sends them, to the viewer's commands: the keys pressed and repeated
// count, releases and the game's turn keys do not.
TEST(ViewerKeys, TheTerminalsBytesGiveTheViewersCommands) {
    using C = ViewerCommand;
    const struct {
        const char* Bytes;
        bool Kitty;
        std::vector<ViewerCommand> Commands;
    } cases[] = {
        // tmux and xterm: Home and End as CSI 1~ and 4~, the arrows as CSI letters.
        {" \x1b[C\x1b[D\x1b[A\x1b[B\x1b[1~\x1b[4~", false,
         {C::PauseOrResume, C::Forward, C::Back, C::ForwardMinute, C::BackMinute, C::ToStart, C::ToEnd}},
        {".,12345v", false,
         {C::StepForward, C::StepBack, C::QuarterSpeed, C::HalfSpeed, C::NormalSpeed, C::DoubleSpeed,
          C::QuadrupleSpeed, C::Reveal}},
        // kitty: presses and repeats, never the releases; a, s and d are nothing.
        {"\x1b[46u\x1b[46;1:2u\x1b[46;1:3u\x1b[1;1:3C\x1b[97u\x1b[115u\x1b[100u", true, {C::StepForward, C::StepForward}},
    };
    for (const auto& c : cases) {
        KeyDecoder decoder;
        decoder.SetReleasesReported(c.Kitty);
        EventLog log;
        FeedRead(decoder, c.Bytes, 0, Split::Whole, log);
        decoder.Advance(UINT64_MAX, log);
        std::vector<ViewerCommand> commands;
        for (const KeyEvent& event : log.events) {
            ViewerCommand command;
            if (ViewerCommandOf(event, command)) commands.push_back(command);
        }
        EXPECT_EQ(commands, c.Commands) << testing::PrintToString(std::string(c.Bytes));
    }
}

}  // namespace
}  // namespace zirk
