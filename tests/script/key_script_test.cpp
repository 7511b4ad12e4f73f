/*
 * Checks how text is parsed into runs of key bits and frame counts, with an optional seed line in
 * front. ParseKeyScript takes a whole text, while KeyScriptParser takes pieces through Feed and
 * gives its result on Finish; both yield a KeyScriptParse holding Ok, Error and Script. Most tests
 * walk a table of inputs and compare the result with expected runs, settings or messages. Messages
 * are compared in full, so a change of wording or of a limit in the parser has to be made in these
 * tables too.
 */
#include "script/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zirk {
namespace {

// Flattens the runs to one string so that a table row can hold the expected result. A space
// follows each run, the last one too, so expected strings end in a space and no runs give an empty
// string.
std::string Describe(const std::vector<ScriptRun>& runs) {
    std::string out;
    for (const ScriptRun& run : runs) {
        // Key bits are printed in decimal though scripts write them in hex: the token ff shows as
        // 255, and esc:1F as esc:31.
        out += run.Escape ? "esc:" + std::to_string(run.Keys) : std::to_string(run.Keys);
        out += "*" + std::to_string(run.Frames) + " ";
    }
    return out;
}

// Equal neighbours join even when spelled differently: "Ab aB" is one run of 171 for two frames,
// and a bare esc equals esc:00. An esc frame with no keys still stays apart from a plain 00. The
// rows at 4294967295 frames sit exactly on the largest total a script may have.
TEST(KeyScriptTest, TokensGiveFrames) {
    const struct {
        const char* text;
        const char* runs;  // key bits (or esc) * frames, neighbouring equal frames joined
        // The sum over all runs, not their number: "00*100 10*20 40 00*30" has four runs and 100 +
        // 20 + 1 + 30 = 151 frames.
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
        {"esc", "esc:0*1 ", 1},
        {"00 esc esc 00", "0*1 esc:0*2 0*1 ", 4},
        {"esc:1F esc:1f esc:00 esc", "esc:31*2 esc:0*2 ", 4},
        {"10#comment\n20 # more 30\n\n40", "16*1 32*1 64*1 ", 3},
        {"00*4294967295", "0*4294967295 ", 4294967295u},
        {"00*4294967294 01", "0*4294967294 1*1 ", 4294967295u},
        {"80\r\n02\r\n", "128*1 2*1 ", 2},
    };
    for (const auto& c : cases) {
        const KeyScriptParse parse = ParseKeyScript(c.text);
        // ASSERT leaves the test at the first text that fails to parse, since its runs would mean
        // nothing; the EXPECT lines below let the remaining rows run.
        ASSERT_TRUE(parse.Ok) << c.text << ": " << parse.Error;
        EXPECT_EQ(Describe(parse.Script.Runs), c.runs) << c.text;
        EXPECT_EQ(parse.Script.FrameCount, c.frames) << c.text;
    }
}

TEST(KeyScriptTest, ErrorsNameTheLineAndTheToken) {
    const struct {
        // A std::string rather than a char pointer, because one row holds a zero byte, at which a
        // C string would end.
        std::string text;
        const char* message;
    } cases[] = {
        {"0", "line 1: bad token \"0\": expected HH, HH*N, esc or esc:HH"},
        {"000", "line 1: bad token \"000\": expected HH, HH*N, esc or esc:HH"},
        {"00\n\n  zz", "line 3: bad token \"zz\": expected HH, HH*N, esc or esc:HH"},
        {"0x10", "line 1: bad token \"0x10\": expected HH, HH*N, esc or esc:HH"},
        {"ESC", "line 1: bad token \"ESC\": expected HH, HH*N, esc or esc:HH"},
        {"esc*2", "line 1: bad token \"esc*2\": expected HH, HH*N, esc or esc:HH"},
        {"esc:", "line 1: bad token \"esc:\": expected HH, HH*N, esc or esc:HH"},
        {"esc:1", "line 1: bad token \"esc:1\": expected HH, HH*N, esc or esc:HH"},
        {"esc:1g", "line 1: bad token \"esc:1g\": expected HH, HH*N, esc or esc:HH"},
        {"esc:100", "line 1: bad token \"esc:100\": expected HH, HH*N, esc or esc:HH"},
        {"esc;10", "line 1: bad token \"esc;10\": expected HH, HH*N, esc or esc:HH"},
        {"00*", "line 1: bad repeat count in \"00*\": N must be a decimal number from 1 to 4294967295"},
        {"00*0", "line 1: bad repeat count in \"00*0\": N must be a decimal number from 1 to 4294967295"},
        {"00*-1", "line 1: bad repeat count in \"00*-1\": N must be a decimal number from 1 to 4294967295"},
        {"00*1x", "line 1: bad repeat count in \"00*1x\": N must be a decimal number from 1 to 4294967295"},
        {"00*4294967296", "line 1: bad repeat count in \"00*4294967296\": N must be a decimal number from 1 to 4294967295"},
        {"00*99999999999999999999", "line 1: bad repeat count in \"00*99999999999999999999\": N must be a decimal number from 1 to 4294967295"},
        {"00*4294967295\n01", "line 2: token \"01\" takes the script past 4294967295 frames"},
        // Bytes that could break the one-line message are shown escaped.
        {std::string("0\x01\"\\", 4), "line 1: bad token \"0\\x01\\x22\\x5c\": expected HH, HH*N, esc or esc:HH"},
        {std::string("00\0", 3), "line 1: bad token \"00\\x00\": expected HH, HH*N, esc or esc:HH"},
        {std::string(40, 'q'), "line 1: bad token \"qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq...\": expected HH, HH*N, esc or esc:HH"},
    };
    for (const auto& c : cases) {
        const KeyScriptParse parse = ParseKeyScript(c.text);
        EXPECT_FALSE(parse.Ok) << c.text;
        EXPECT_EQ(parse.Error, c.message) << c.text;
        EXPECT_EQ(parse.Error.find('\n'), std::string::npos);
    }
}

// The parser sees the script as it is read, in pieces of whatever size the reads give.
TEST(KeyScriptTest, PiecesOfAnySizeParseAsTheWhole) {
    // Good and bad texts are mixed, with comments, seed lines, CR LF endings and long tokens, so
    // that a cut can fall inside each of these.
    const std::string texts[] = {
        "00*100 10*20 40 00*30",
        "10#comment\n20 # more 30\n\n40 esc esc 00*0007 esc:4a\r\n",
        "# seed 4294967295, recorded\n00",
        "# seed 12, practice visible from 300\r\n00 esc",
        "# seed 12x\n00",
        "00*4294967294 01",
        "00\n\n  zz",
        "00*4294967295\n01",
        "00*1x",
        std::string(40, 'q') + " 00",
        "00*" + std::string(50, '0') + "12 ff",
    };
    for (const std::string& text : texts) {
        // The whole parse is only the reference here: this test proves that both ways agree, and
        // the other tests pin down what the result should be.
        const KeyScriptParse whole = ParseKeyScript(text);
        // Size 1 cuts between all characters. Size 7 splits the first text into "00*100 ", "10*20
        // 4" and "0 00*30", so the token 40 arrives in two halves.
        for (size_t pieceSize : {size_t{1}, size_t{2}, size_t{7}}) {
            KeyScriptParser parser;
            // Feed's result is ignored on purpose: pieces keep coming after a refusal, and the
            // first error must survive them. The last piece may be shorter, as substr stops at the
            // end of the text.
            for (size_t at = 0; at < text.size(); at += pieceSize) parser.Feed(std::string_view(text).substr(at, pieceSize));
            // A last token with no whitespace after it is complete only once Finish says that the
            // input is over.
            const KeyScriptParse pieces = parser.Finish();
            EXPECT_EQ(pieces.Ok, whole.Ok) << text << " in pieces of " << pieceSize;
            EXPECT_EQ(pieces.Error, whole.Error) << text << " in pieces of " << pieceSize;
            EXPECT_EQ(Describe(pieces.Script.Runs), Describe(whole.Script.Runs)) << text;
            EXPECT_EQ(pieces.Script.FrameCount, whole.Script.FrameCount) << text;
            EXPECT_EQ(pieces.Script.HasSeed, whole.Script.HasSeed) << text;
            EXPECT_EQ(pieces.Script.Seed, whole.Script.Seed) << text;
            EXPECT_EQ(pieces.Script.Practice, whole.Script.Practice) << text;
        }
    }
}

// A first line "# seed N" names the seed, and after its comma the practice settings; any
// other comment leaves the script without them, and a damaged seed line is refused.
TEST(KeyScriptTest, SeedLineGivesTheSeedAndThePractice) {
    const struct {
        std::string text;
        bool hasSeed;
        uint32_t seed;
        // The visible flag, then the level given after "from"; level 0 stands for a line that
        // names none.
        PracticeSettings practice;
        // Rows that leave this out get false from the default.
        bool stepped = false;
    } cases[] = {
        {"# seed 42\n00", true, 42, {}},
        {"# seed 42", true, 42, {}},
        {"# seed 0x1F, recorded by zirk 1.0.0\n", true, 31, {}},
        {"# seed 4294967295\r\n00", true, 4294967295u, {}},
        {"  # seed 9\n", true, 9, {}},
        {"# seed 00000000000000000000000000000000000000001\n", true, 1, {}},
        {"# seed 5, practice visible\n00", true, 5, {true, 0}},
        {"# seed 5, practice from 500\r\n", true, 5, {false, 500}},
        {"# seed 4294967295, practice visible from 900", true, 4294967295u, {true, 900}},
        {"# seed 5,practice  from 100\tvisible \n", true, 5, {true, 100}},
        {"# seed 5, practiced twice\n", true, 5, {}},
        {"# seed 5 \t\r\n", true, 5, {}},
        {"# seed 5, from the club\n", true, 5, {}},  // a free comment
        {"# seed 5, stepped\n", true, 5, {}, true},
        {"# seed 5, practice visible stepped\n", true, 5, {true, 0}, true},
        {"# seed 5, stepped practice from 500 visible\n", true, 5, {true, 500}, true},  // any order
        {"# seed 5, visible practice\n", true, 5, {true, 0}},
        {"#seed 5\n", false, 0, {}},
        {"# Seed 5\n", false, 0, {}},
        {"# seedling notes\n", false, 0, {}},
        {"00 # seed 5\n", false, 0, {}},
        {"\n# seed 5\n", false, 0, {}},
    };
    for (const auto& c : cases) {
        const KeyScriptParse parse = ParseKeyScript(c.text);
        ASSERT_TRUE(parse.Ok) << c.text << ": " << parse.Error;
        // Checked apart from the seed, because 0 is a permitted seed and also what a script
        // without a seed line holds.
        EXPECT_EQ(parse.Script.HasSeed, c.hasSeed) << c.text;
        EXPECT_EQ(parse.Script.Seed, c.seed) << c.text;
        EXPECT_EQ(parse.Script.Practice, c.practice) << c.text;
        EXPECT_EQ(parse.Script.Stepped, c.stepped) << c.text;
    }
}

// A record whose seed line is damaged must not replay another game: it is bad input.
TEST(KeyScriptTest, DamagedSeedLineIsRefused) {
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"# seed abc\n00", "line 1: bad seed line \"# seed abc\": expected \"# seed N\", N a number from 0 to 4294967295"},
        {"# seed -5\n", "line 1: bad seed line \"# seed -5\": expected \"# seed N\", N a number from 0 to 4294967295"},
        {"# seed 99999999999\n", "line 1: bad seed line \"# seed 99999999999\": expected \"# seed N\", N a number from 0 to 4294967295"},
        {"# seed 4294967296", "line 1: bad seed line \"# seed 4294967296\": expected \"# seed N\", N a number from 0 to 4294967295"},
        {"# seed 12x\n", "line 1: bad seed line \"# seed 12x\": expected \"# seed N\", N a number from 0 to 4294967295"},
        {"# seed\n", "line 1: bad seed line \"# seed\": expected \"# seed N\", N a number from 0 to 4294967295"},
        {"# seed  5\n", "line 1: bad seed line \"# seed  5\": expected \"# seed N\", N a number from 0 to 4294967295"},
        {"# seed " + std::string(100, '0') + "1\n", "line 1: bad seed line \"# seed 0000000000000000000000000...\": expected \"# seed N\", N a number from 0 to 4294967295"},
        {"# seed 5, practice from 150\n", "line 1: seed line: practice level \"150\": it must be one of 100, 200, ..., 900"},
        {"# seed 5, practice from 1000\n", "line 1: seed line: practice level \"1000\": it must be one of 100, 200, ..., 900"},
        {"# seed 5, practice visible fast\n", "line 1: seed line: unknown practice setting \"fast\": expected visible or from L"},
        {"# seed 5, practice\n", "line 1: seed line: no practice setting: expected visible, from L or both"},
        {"# seed 1991 004\n00", "line 1: bad seed line \"# seed 1991 004\": after the number only the line's end or a comma and any text"},
        {"# seed 5 junk\n", "line 1: bad seed line \"# seed 5 junk\": after the number only the line's end or a comma and any text"},
        {"# seed 5 practice visible\n", "line 1: bad seed line \"# seed 5 practice visible\": after the number only the line's end or a comma and any text"},
        {"# seed 5, stepped stepped\n", "line 1: seed line: setting word \"stepped\" given twice"},
        {"# seed 5, practice visible practice\n", "line 1: seed line: setting word \"practice\" given twice"},
        {"# seed 5, stepped visible\n", "line 1: seed line: practice settings without the word practice"},
        {"# seed 5, practice visible steppd\n", "line 1: seed line: unknown practice setting \"steppd\": expected visible or from L"},
        {"# seed 5, practice visible" + std::string(80, ' ') + "\n", "line 1: the seed line's practice words are longer than 96 bytes"},
    };
    for (const auto& c : cases) {
        const KeyScriptParse parse = ParseKeyScript(c.text);
        // The damaged first line fails the whole script, even where good tokens follow it.
        EXPECT_FALSE(parse.Ok) << c.text;
        EXPECT_EQ(parse.Error, c.message) << c.text;
    }
}

// Endless input must end: a bad token is refused once enough of it is seen to name it.
TEST(KeyScriptTest, BadTokenRefusedBeforeItEnds) {
    const struct {
        std::string text;  // the start of a token that never ends
        bool refused;
    } cases[] = {
        {std::string(32, '\0'), false},
        {std::string(33, '\0'), true},
        {"00*" + std::string(40, '9'), true},
        {"esc" + std::string(40, 'c'), true},
        {"00*" + std::string(100, '0'), false},
    };
    for (const auto& c : cases) {
        KeyScriptParser parser;
        // Feed returns false once the input is refused. The size is printed instead of the text,
        // which may be zero bytes.
        EXPECT_EQ(parser.Feed(c.text), !c.refused) << c.text.size();
        // For the 32 zero bytes the x is the 33rd byte, and for the zeros it spoils the count;
        // rows refused earlier must stay refused.
        EXPECT_EQ(parser.Feed(std::string(1, 'x')), false);  // any ending is bad now
    }
}

// The limit is inclusive: a text of exactly MaxScriptBytes parses, and one byte more fails.
TEST(KeyScriptTest, ScriptIsHeldUpToItsSizeLimit) {
    // Comments and whitespace count: endless blank input must end too.
    std::string text(MaxScriptBytes, ' ');
    text.replace(0, 8, "00 # ab\n");
    // The token ff fills the last two bytes, so its run appears only if the text is read to its
    // very end.
    text.back() = 'f';
    text[text.size() - 2] = 'f';
    const KeyScriptParse atLimit = ParseKeyScript(text);
    ASSERT_TRUE(atLimit.Ok) << atLimit.Error;
    EXPECT_EQ(Describe(atLimit.Script.Runs), "0*1 255*1 ");

    // A blank adds no token, so only the size can cause the refusal.
    text += ' ';
    const KeyScriptParse pastLimit = ParseKeyScript(text);
    EXPECT_FALSE(pastLimit.Ok);
    EXPECT_EQ(pastLimit.Error, "line 2: the script is longer than 8388608 bytes (8 MiB), the most it may be");
}

}  // namespace
}  // namespace zirk
