/*
 * Feeds script texts to ParseKeyScript and compares what comes back. The first table holds texts
 * that must parse, with their runs and frame total; the second holds texts that must fail, with
 * the exact message. Both tests walk their rows in a loop, so a new case needs only a new row.
 */
#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zirk {
namespace {

// Turns runs into one string that a table row can hold. Keys come out in decimal and each run ends
// in a space, so 10*20 reads "16*20 " and no runs at all give an empty string.
std::string Describe(const std::vector<ScriptRun>& runs) {
    std::string out;
    for (const ScriptRun& run : runs) {
        out += run.Escape ? "esc" : std::to_string(run.Keys);
        out += "*" + std::to_string(run.Frames) + " ";
    }
    return out;
}

// Equal neighbours must join whatever the case of their digits: "Ab aB" is 171 twice, so one run
// of 2 frames. The frame total is the sum over the runs, as in 100 + 20 + 1 + 30 = 151.
TEST(KeyScriptTest, TokensGiveFrames) {
    const struct {
        const char* text;
        const char* runs;  // key bits (or esc) * frames, neighbouring equal frames joined
        uint64_t frames;
    } cases[] = {
        {"", "", 0},
        {"   \n\t\r\n", "", 0},
        {"# only a comment", "", 0},
        {"00", "0*1 ", 1},
        {"ff", "255*1 ", 1},
        {"Ab aB", "171*2 ", 2},
        {"10*20", "16*20 ", 20},
        {"00*100 10*20 40 00*30", "0*100 16*20 64*1 0*30 ", 151},
        {"40*0007", "64*7 ", 7},
        {"esc", "esc*1 ", 1},
        {"00 esc esc 00", "0*1 esc*2 0*1 ", 4},
        {"10#comment\n20 # more 30\n\n40", "16*1 32*1 64*1 ", 3},
        {"00*4294967295", "0*4294967295 ", 4294967295u},
        {"00*4294967294 01", "0*4294967294 1*1 ", 4294967295u},
        {"80\r\n02\r\n", "128*1 2*1 ", 2},
    };
    for (const auto& c : cases) {
        const KeyScriptParse parse = ParseKeyScript(c.text);
        // ASSERT leaves the test at the first text that fails to parse, before its runs are
        // compared.
        ASSERT_TRUE(parse.Ok) << c.text << ": " << parse.Error;
        EXPECT_EQ(Describe(parse.Script.Runs), c.runs) << c.text;
        EXPECT_EQ(parse.Script.FrameCount, c.frames) << c.text;
    }
}

TEST(KeyScriptTest, ErrorsNameTheLineAndTheToken) {
    const struct {
        // A std::string and not a const char*, because one row has a zero byte inside its text and
        // would end early there.
        std::string text;
        const char* message;
    } cases[] = {
        {"0", "line 1: bad token \"0\": expected HH, HH*N or esc"},
        {"000", "line 1: bad token \"000\": expected HH, HH*N or esc"},
        {"00\n\n  zz", "line 3: bad token \"zz\": expected HH, HH*N or esc"},
        {"0x10", "line 1: bad token \"0x10\": expected HH, HH*N or esc"},
        {"ESC", "line 1: bad token \"ESC\": expected HH, HH*N or esc"},
        {"esc*2", "line 1: bad token \"esc*2\": expected HH, HH*N or esc"},
        {"00*", "line 1: bad repeat count in \"00*\": N must be a decimal number from 1 to 4294967295"},
        {"00*0", "line 1: bad repeat count in \"00*0\": N must be a decimal number from 1 to 4294967295"},
        {"00*-1", "line 1: bad repeat count in \"00*-1\": N must be a decimal number from 1 to 4294967295"},
        {"00*1x", "line 1: bad repeat count in \"00*1x\": N must be a decimal number from 1 to 4294967295"},
        {"00*4294967296", "line 1: bad repeat count in \"00*4294967296\": N must be a decimal number from 1 to 4294967295"},
        {"00*99999999999999999999", "line 1: bad repeat count in \"00*99999999999999999999\": N must be a decimal number from 1 to 4294967295"},
        {"00*4294967295\n01", "line 2: token \"01\" takes the script past 4294967295 frames"},
        // Bytes that could break the one-line message are shown escaped.
        {std::string("0\x01\"\\", 4), "line 1: bad token \"0\\x01\\x22\\x5c\": expected HH, HH*N or esc"},
        {std::string("00\0", 3), "line 1: bad token \"00\\x00\": expected HH, HH*N or esc"},
        {std::string(40, 'q'), "line 1: bad token \"qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq...\": expected HH, HH*N or esc"},
    };
    for (const auto& c : cases) {
        const KeyScriptParse parse = ParseKeyScript(c.text);
        EXPECT_FALSE(parse.Ok) << c.text;
        EXPECT_EQ(parse.Error, c.message) << c.text;
        EXPECT_EQ(parse.Error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace zirk
