/*
 * Runs the zirk-sim binary as a separate process and checks its exit status, standard output and
 * standard error. Most tests hand RunSim a list of arguments, with a key script in a file or on
 * standard input, and State then parses the first output line as JSON for checks field by field.
 * Lines cuts the output into rows where the screen or the report is checked too. The tests share
 * only the fixture's check that a binary is named, so their order does not matter. Endless and
 * oversized input goes through a shell instead, which gives pipes and a memory limit, and is left
 * out on Windows.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tools/sim_process.h"
#include "tools/tiny_json.h"

namespace zirk::test {
namespace {

// A final newline adds no empty line, but empty lines inside the text are kept: "a\n\nb\n" gives
// "a", "" and "b". The screen test needs this to find the blank line between its two blocks. Empty
// text gives no lines at all.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Takes the length of each sequence from its lead byte and does not validate, so the text must
// already be UTF-8. The bytes E2 95 94 give 2, then 2 << 6 | 0x15 = 0x95, then 0x95 << 6 | 0x14 =
// 0x2554.
std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // The bound on i + k keeps a sequence cut off at the end of the text from reading past it;
        // i then steps beyond the size and the outer loop ends.
        for (size_t k = 1; k < length && i + k < text.size(); ++k) point = point << 6 | (text[i + k] & 0x3F);
        out += point;
        i += length;
    }
    return out;
}

// The state is expected on the first line whatever order --dump names the sections in. Failures
// here are not fatal, because ASSERT macros cannot be used in a function that returns a value: the
// caller goes on with whatever was parsed, so tests check the exit status first.
Json State(const SimResult& run) {
    Json state;
    const std::vector<std::string> lines = Lines(run.Out);
    EXPECT_FALSE(lines.empty());
    if (!lines.empty()) {
        EXPECT_TRUE(JsonParser(lines[0]).Parse(state)) << lines[0].substr(0, 200);
    }
    return state;
}

class ZirkSimTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no test tries to start a
    // program with an empty path.
    void SetUp() override { ASSERT_FALSE(SimPath().empty()) << "ZIRK_SIM must name the zirk-sim binary"; }
};

TEST_F(ZirkSimTest, ShortScriptGivesStateAndScreenWithTheIntro) {
    // 24 frames without keys and one with 0x10 held make the 25 frames expected below. The text
    // after each # must not count as tokens.
    TempFile script("# wait for the intro\n00*24 10 # tap Left\n");
    const SimResult run = RunSim({"--dump", "state,screen", script.Path()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");

    const std::vector<std::string> lines = Lines(run.Out);
    // One state line, 50 rows of text, a blank line and 50 rows of hex digits. This is fatal
    // because the fixed indexes below, up to lines[51], rely on it.
    ASSERT_EQ(lines.size(), 1u + 50 + 1 + 50);
    const Json state = State(run);
    EXPECT_EQ(state["frames"].Number, 25);
    // Null means that the script ran out while the game was still going; an Escape or a game over
    // would put a text here.
    EXPECT_EQ(state["ended"].Kind, Json::Type::Null);
    EXPECT_EQ(state["TickSeed"].Number, 0);
    EXPECT_EQ(state["FrameCounter"].Number, 25);
    EXPECT_EQ(state["Running"].Number, 1);
    EXPECT_EQ(state["input"]["Held"].Number, 0x10);
    EXPECT_EQ(state["input"]["Pressed"].Number, 0x10);

    const Json& player = state["player"];
    EXPECT_EQ(player["Phase"].Number, 10);  // still in the intro
    EXPECT_EQ(player["ModeFlags"].Number, 0x32);
    EXPECT_EQ(player["LockTimer"].Number, 30);
    EXPECT_EQ(player["PieceY"].Number, 0x15FFFF);
    EXPECT_EQ(player["Clock"].Text, "00:00:00");
    EXPECT_EQ(player["Medals"].Items.size(), 6u);
    EXPECT_EQ(player["History"].Items.size(), 4u);
    EXPECT_EQ(player["SectionTimes"].Items.size(), 10u);
    EXPECT_EQ(player["SectionTimes"][9].Text, "00:00:00");

    // Indexed by row, then column, then the part of the cell; part 1 is what tells empty cells and
    // walls from blocks.
    const Json& field = player["Field"];
    ASSERT_EQ(field.Items.size(), 22u);
    for (const Json& row : field.Items) ASSERT_EQ(row.Items.size(), 12u);
    EXPECT_EQ(field[0][5][1].Number, 1) << "row 0 is the floor";
    EXPECT_EQ(field[1][0][1].Number, 1) << "column 0 is the wall";
    EXPECT_EQ(field[1][5].Items.size(), 3u);
    EXPECT_EQ(field[1][5][1].Number, 0);

    bool wellFrame = false;
    bool readyText = false;
    const std::regex ready("R.E.A.D.Y");
    for (size_t row = 1; row <= 50; ++row) {
        // Counts code points, not bytes: a frame character such as U+2554 takes three bytes, so
        // the byte length of a row varies while its width stays 80.
        EXPECT_EQ(DecodeUtf8(lines[row]).size(), 80u) << "screen line " << row;
        wellFrame = wellFrame || lines[row].find("\u2554") != std::string::npos;
        const std::u32string cells = DecodeUtf8(lines[row]);
        std::string letters;
        // Each character beyond ASCII becomes exactly one dot, so the letters keep their columns.
        // The pattern then finds the word with one cell of any content between its letters.
        for (char32_t cell : cells) letters += cell < 0x80 ? static_cast<char>(cell) : '.';
        readyText = readyText || std::regex_search(letters, ready);
    }
    EXPECT_TRUE(wellFrame);
    EXPECT_TRUE(readyText);
    EXPECT_EQ(lines[51], "");
    // 160 digits for 80 columns, so two hex digits for each cell of the row.
    const std::regex hexLine("[0-9a-f]{160}");
    for (size_t row = 52; row < lines.size(); ++row) EXPECT_TRUE(std::regex_match(lines[row], hexLine)) << row;
}

TEST_F(ZirkSimTest, StateNamesEveryFieldOfThePlayer) {
    // With no arguments at all the program still plays one frame and prints the state.
    const SimResult run = RunSim({});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const Json state = State(run);
    EXPECT_EQ(state["frames"].Number, 1);
    for (const char* name : {"DownReleased", "SoftDropFrames", "HardDropRows"}) EXPECT_TRUE(state["input"].Has(name)) << name;
    for (const char* name :
         {"VisibleRows", "FieldWidth", "FieldRows", "FieldColumns", "ReadyStage", "PhaseTimer", "ReadyTextY",
          "StateFlags", "ModeFlags", "PlayerIndex", "RandomSeed", "ScreenX", "ScreenY", "Level", "Combo",
          "PreviousCombo", "Score", "MedalFlags", "Medals", "FourRowClearCount", "RecoveryCount", "RotateSection",
          "ChainCount", "BlockCount", "LockTimer", "LockDelay", "ShiftTimer", "Clock", "Phase", "CurrentPiece",
          "NextPiece", "Rotation", "PieceX", "PieceY", "History", "ClearedRows", "Grade", "Section", "RotateSum",
          "RotatePieces", "RotationCount", "ActiveFrames", "GradePoints", "InternalGrade", "SectionTimes",
          "SectionStart", "GradeDecayTimer", "Field"}) {
        EXPECT_TRUE(state["player"].Has(name)) << name;
    }
    // The list above has 48 names, so the exact count also catches a member that is added to the
    // output but not to the list.
    EXPECT_EQ(state["player"].Members.size(), 48u);
}

TEST_F(ZirkSimTest, GameInProgressShowsWellPieceAndNext) {
    const SimResult run = RunSim({"--seed", "0", "--frames", "400", "--dump", "state,screen"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const Json state = State(run);
    EXPECT_EQ(state["frames"].Number, 400);
    EXPECT_EQ(state["ended"].Kind, Json::Type::Null);
    EXPECT_EQ(state["player"]["Phase"].Number, 2);  // a piece is active
    EXPECT_NE(state["player"]["Clock"].Text, "00:00:00");
    EXPECT_NE(run.Out.find("\u2554"), std::string::npos);
}

TEST_F(ZirkSimTest, NothingHeldTopsOutWithTheReport) {
    const SimResult run = RunSim({"--frames", "5000", "--dump", "report,state"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const Json state = State(run);
    EXPECT_EQ(state["ended"].Text, "gameover");
    EXPECT_LT(state["frames"].Number, 5000);
    // The run stops at the frame of the game over, so the frames played and the game's own counter
    // must agree.
    EXPECT_EQ(state["frames"].Number, state["FrameCounter"].Number);
    EXPECT_EQ(state["player"]["StateFlags"].Number & 0x20, 0x20);

    const std::vector<std::string> lines = Lines(run.Out);
    // The state line, then ten report lines at indexes 1 to 10.
    ASSERT_EQ(lines.size(), 1u + 10);
    EXPECT_EQ(lines[1], "Grade:\t\t 9");
    EXPECT_EQ(lines[2], "Level:\t\t" + std::to_string(state["player"]["Level"].Number));
    EXPECT_EQ(lines[3], "Score:\t\t0");
    EXPECT_TRUE(std::regex_match(lines[4], std::regex("Time:\t\t00:[0-9]{2}:[0-9]{2}")));
    EXPECT_EQ(lines[10], "Medal COmbo:\tNone");
    // Lines gives the same result with or without a final newline, so the newline needs its own
    // check.
    EXPECT_EQ(run.Out.back(), '\n');
}

TEST_F(ZirkSimTest, EscapeEndsAtItsFrameAndReportOnlyAfterGameOver) {
    // The Escape is a frame of its own: 30 + 1 = 31. The ten frames after it are never played,
    // though --frames would leave room for them.
    const SimResult run = RunSim({"--frames", "100", "--dump", "report,state", "-"}, "00*30 esc 00*10");
    ASSERT_EQ(run.Status, 0) << run.Err;
    const Json state = State(run);
    EXPECT_EQ(state["ended"].Text, "escape");
    EXPECT_EQ(state["frames"].Number, 31);
    EXPECT_EQ(state["Running"].Number, 0);
    EXPECT_EQ(Lines(run.Out).size(), 1u) << "no report without game over";
}

// The two runs differ in everything that should not matter: 0x1F against 31, the order of the
// --dump sections, and a file against standard input. Their output must be equal byte for byte.
TEST_F(ZirkSimTest, SameInputSameOutput) {
    const std::string script = "00*60 20*5 08 00*30 40*3 00*100";
    TempFile file(script);
    const SimResult fromFile = RunSim({"--seed", "0x1F", "--dump", "screen,state", file.Path()});
    const SimResult fromStdin = RunSim({"--seed", "31", "--dump", "state,screen", "-"}, script);
    ASSERT_EQ(fromFile.Status, 0) << fromFile.Err;
    EXPECT_EQ(fromFile.Out, fromStdin.Out);
    // 60 + 5 + 1 + 30 + 3 + 100 = 199 frames, where a token without a count is one frame.
    EXPECT_EQ(State(fromFile)["frames"].Number, 199);
    EXPECT_EQ(State(fromFile)["TickSeed"].Number, 31);
}

// A recorded game names its seed on its first line; --seed still wins. esc:HH is the
// Escape frame with its keys held.
TEST_F(ZirkSimTest, SeedLineAndEscapeWithKeysPlayARecordedGame) {
    // The last case shows that --seed 0 counts as given: it replaces 77 and is not taken for a
    // missing option. The second shows that 0 is also the seed when nothing names one.
    const struct {
        std::vector<std::string> Arguments;
        std::string Script;
        double Seed;
    } cases[] = {
        {{"-"}, "# seed 77, recorded\n00*40 esc:10\n", 77},
        {{"-"}, "00*40 esc:10\n", 0},
        {{"--seed", "5", "-"}, "# seed 77\n00*40 esc:10\n", 5},
        {{"--seed", "0", "-"}, "# seed 77\n00*40 esc:10\n", 0},
    };
    for (const auto& c : cases) {
        const SimResult run = RunSim(c.Arguments, c.Script);
        ASSERT_EQ(run.Status, 0) << run.Err;
        const Json state = State(run);
        EXPECT_EQ(state["TickSeed"].Number, c.Seed) << c.Script;
        EXPECT_EQ(state["ended"].Text, "escape") << c.Script;
        // 40 frames without keys and the Escape frame.
        EXPECT_EQ(state["frames"].Number, 41) << c.Script;
        EXPECT_EQ(state["input"]["Held"].Number, 0x10) << c.Script << ": the Escape frame's keys";
    }
}

// The practice settings come from --practice or the seed line, --practice winning whole.
TEST_F(ZirkSimTest, PracticeComesFromTheOptionOrTheSeedLine) {
    const std::string recorded = "# seed 9, practice visible from 900\n00*100\n";
    // Visible games have 0x22 where the others have 0x32, so the setting clears bit 0x10. The
    // section is the level divided by 100: 900 gives 9. In the last case the level stays 0,
    // because the option's settings are not mixed with the seed line's 300.
    const struct {
        std::vector<std::string> arguments;
        std::string script;
        int64_t modeFlags, level, section;
    } cases[] = {
        {{"--practice", "visible", "--frames", "100"}, "", 0x22, 0, 0},
        {{"--practice", "from=500", "--frames", "100"}, "", 0x32, 500, 5},
        {{"-"}, recorded, 0x22, 900, 9},
        {{"--practice", "from=100", "-"}, recorded, 0x32, 100, 1},
        {{"--practice", "visible", "-"}, "# seed 9, practice from 300\n00*100\n", 0x22, 0, 0},
    };
    for (const auto& c : cases) {
        const SimResult run = RunSim(c.arguments, c.script);
        ASSERT_EQ(run.Status, 0) << run.Err;
        const Json player = State(run)["player"];
        EXPECT_EQ(player["ModeFlags"].Number, c.modeFlags) << c.arguments[1];
        EXPECT_EQ(player["Level"].Number, c.level) << c.arguments[1];
        EXPECT_EQ(player["Section"].Number, c.section) << c.arguments[1];
        EXPECT_EQ(player["Clock"].Text, "00:00:00") << c.arguments[1];
    }
}

// The first blocks of a visible game are still in sight when the real game's are hidden.
TEST_F(ZirkSimTest, VisiblePracticeKeepsTheStackDrawn) {
    // Returns the flags of all blocks in the well ORed together, and the number of blocks. One bit
    // test on the result then answers for the whole stack: set means at least one block has the
    // flag, clear means none has.
    const auto flagsOfStack = [](const Json& state) {
        int64_t all = 0;
        int blocks = 0;
        for (const Json& row : state["player"]["Field"].Items) {
            // Leaves out the first and last column, the walls. Writing column + 1 < size instead
            // of column < size - 1 keeps an empty row from wrapping around to a huge bound.
            for (size_t column = 1; column + 1 < row.Items.size(); ++column) {
                const Json& cell = row.Items[column];
                if (cell[1].Number == 0 || cell[1].Number == 1) continue;  // empty, wall
                all |= cell[0].Number;
                ++blocks;
            }
        }
        return std::pair{all, blocks};
    };
    const SimResult real = RunSim({"--seed", "0", "--frames", "700", "--dump", "state,screen"});
    const SimResult visible = RunSim({"--practice", "visible", "--seed", "0", "--frames", "700", "--dump", "state,screen"});
    ASSERT_EQ(real.Status, 0) << real.Err;
    ASSERT_EQ(visible.Status, 0) << visible.Err;
    EXPECT_NE(flagsOfStack(State(real)).first & 0x40, 0) << "the real game has hidden its first blocks";
    const auto [flags, blocks] = flagsOfStack(State(visible));
    // Without this an empty well would pass the next check, since the flags of no blocks are 0.
    EXPECT_GE(blocks, 8);
    EXPECT_EQ(flags & (0x10 | 0x40), 0) << "neither fading nor hidden";
    // The same well, but the visible game's blocks are drawn: its screen differs there.
    const std::vector<std::string> realLines = Lines(real.Out), visibleLines = Lines(visible.Out);
    ASSERT_EQ(realLines.size(), visibleLines.size());
    EXPECT_NE(realLines, visibleLines);
}

// --frames decides the length in both directions. With 12, the ten scripted frames are followed by
// two without keys, so nothing is held at the end; with 3, the script is cut while 0xFF is still
// held.
TEST_F(ZirkSimTest, FramesBeyondTheScriptHaveNoKeys) {
    const SimResult run = RunSim({"--frames", "12", "-"}, "ff*10");
    ASSERT_EQ(run.Status, 0) << run.Err;
    const Json state = State(run);
    EXPECT_EQ(state["frames"].Number, 12);
    EXPECT_EQ(state["input"]["Held"].Number, 0);

    const SimResult shorter = RunSim({"--frames", "3", "-"}, "ff*10");
    EXPECT_EQ(State(shorter)["frames"].Number, 3);
    EXPECT_EQ(State(shorter)["input"]["Held"].Number, 0xFF);

    // A script without any token still plays one frame, like a run without a script.
    const SimResult commentsOnly = RunSim({"-"}, "# nothing here\n");
    EXPECT_EQ(State(commentsOnly)["frames"].Number, 1);
}

TEST_F(ZirkSimTest, VersionRunsNothing) {
    // The first list spells out its type because a list made only of bare braces gives the loop
    // nothing to deduce from. The second case has --version after other options and before a
    // script that does not exist, which must not be opened.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--version"}, {"--seed", "5", "--dump", "report", "--version", "/nonexistent"}}) {
        const SimResult run = RunSim(arguments);
        EXPECT_EQ(run.Status, 0) << arguments.size();
        // ZIRK_VERSION has to be a string literal in this build, as the compiler joins it to its
        // neighbours, and has to be the version the binary was built with.
        EXPECT_EQ(run.Out, "zirk-sim " ZIRK_VERSION "\n") << arguments.size();
        EXPECT_EQ(run.Err, "") << arguments.size();
    }
}

TEST_F(ZirkSimTest, HelpPrintsTheUsageAndRunsNothing) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--seed", "5", "-h", "/nonexistent"}}) {
        const SimResult run = RunSim(arguments);
        EXPECT_EQ(run.Status, 0) << arguments.size();
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(run.Out.rfind("Usage: zirk-sim [--seed N]", 0), 0u) << run.Out;
        EXPECT_NE(run.Out.find("--dump WHAT"), std::string::npos) << run.Out;
        EXPECT_EQ(run.Err, "") << arguments.size();
    }
}

TEST_F(ZirkSimTest, BadInputGivesOneLineAndStatusTwo) {
    TempFile badScript("00*10\n10 20\n  3g\n");
    // 4294967296 is 2^32, one more than 32 bits can hold. Numbers must be digits from end to end:
    // a sign, a leading space, a bare 0x or trailing letters are refused. A bad seed line or
    // practice setting in the script is an error even when an option overrides it.
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        std::string message;  // part of the one line on standard error
    } cases[] = {
        {{"--speed", "3"}, "", "unknown option \"--speed\""},
        {{"-x"}, "", "unknown option \"-x\""},
        {{"--versions"}, "", "unknown option \"--versions\""},
        {{"--seed"}, "", "--seed needs a value"},
        {{"--seed", "4294967296"}, "", "--seed: \"4294967296\""},
        {{"--seed", "-1"}, "", "--seed: \"-1\""},
        {{"--seed", "0x"}, "", "--seed: \"0x\""},
        {{"--seed", "0x1FFFFFFFF"}, "", "--seed: \"0x1FFFFFFFF\""},
        {{"--seed", "12abc"}, "", "--seed: \"12abc\""},
        {{"--seed", ""}, "", "--seed: \"\""},
        {{"--frames", "0"}, "", "--frames: \"0\""},
        {{"--frames", "4294967296"}, "", "--frames: \"4294967296\""},
        {{"--frames", " 5"}, "", "--frames: \" 5\""},
        {{"--frames"}, "", "--frames needs a value"},
        {{"--dump", "state,board"}, "", "--dump: unknown section \"board\""},
        {{"--dump", "state,"}, "", "--dump: unknown section \"\""},
        {{"a.keys", "b.keys"}, "", "more than one script: \"a.keys\" and \"b.keys\""},
        {{"/nonexistent/zirk.keys"}, "", "cannot read script \"/nonexistent/zirk.keys\""},
        {{"/"}, "", "cannot read script \"/\""},
        {{badScript.Path()}, "", "line 3: bad token \"3g\""},
        {{"-"}, "00 10*0", "script \"standard input\", line 1: bad repeat count in \"10*0\""},
        {{"--practice", "from=150"}, "", "--practice: practice level \"150\""},
        {{"--practice", "from=1000"}, "", "--practice: practice level \"1000\""},
        {{"--practice", "visible,fast"}, "", "--practice: unknown practice setting \"fast\""},
        {{"--practice"}, "", "--practice needs a value"},
        {{"-"}, "# seed abc\n00", "line 1: bad seed line \"# seed abc\""},
        {{"-"}, "# seed -5\n00", "line 1: bad seed line \"# seed -5\""},
        {{"--seed", "3", "-"}, "# seed 99999999999\n00", "line 1: bad seed line \"# seed 99999999999\""},
        {{"-"}, "# seed 5, practice from 150\n00", "line 1: seed line: practice level \"150\""},
        {{"-"}, "# seed 1991 004\n00", "line 1: bad seed line \"# seed 1991 004\""},
        {{"--seed", "5", "-"}, "# seed 5 junk\n00", "line 1: bad seed line \"# seed 5 junk\""},
        {{"--practice", "visible", "-"}, "# seed 5, practice fast\n00", "unknown practice setting \"fast\""},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) shown += argument + " ";
        const SimResult run = RunSim(c.arguments, c.input);
        EXPECT_EQ(run.Status, 2) << shown;
        // Nothing may reach standard output, even where the good part of a script could have been
        // played.
        EXPECT_EQ(run.Out, "") << shown;
        // Fatal because of the next check: for an empty string, size() - 1 wraps around to npos,
        // which is also what find returns without a newline, so silence would pass as one line.
        ASSERT_FALSE(run.Err.empty()) << shown;
        // The first newline is the last character, so there is exactly one line and it is
        // complete.
        EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << shown << run.Err;
        EXPECT_NE(run.Err.find(c.message), std::string::npos) << shown << "gave: " << run.Err;
    }
}

#ifndef _WIN32
#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro; Clang is asked through __has_feature below.
constexpr bool AddressSanitized = true;
#elif defined(__has_feature)
constexpr bool AddressSanitized = __has_feature(address_sanitizer);
#else
constexpr bool AddressSanitized = false;
#endif

// A shell command line in which "$1" is zirk-sim; under an address-space limit of limitKb
// unless the sanitizer's own reservations make one meaningless.
SimResult RunShell(const std::string& command, unsigned limitKb) {
    const std::string limited =
        AddressSanitized ? command : "ulimit -v " + std::to_string(limitKb) + " && " + command;
    TempFile in, out, err;
    SimResult result;
    result.Status = Spawn("/bin/sh", {"-c", limited, "sh", SimPath()}, in, out, err);
    result.Out = ReadWhole(out.Path());
    result.Err = ReadWhole(err.Path());
    return result;
}

// Endless input, and input far larger than any game, get one line and status 2 in bounded
// memory; a test that hangs here has found input that is held without end.
TEST_F(ZirkSimTest, EndlessAndOversizedInputRefusedInBoundedMemory) {
    std::string alternating;
    while (alternating.size() <= 8u << 20) alternating += "00 10\n";
    TempFile oversized(alternating);
    const std::string tooLong = "the script is longer than 8388608 bytes (8 MiB)";
    const struct {
        std::string command;
        unsigned limitKb;
        std::string message;  // part of the one line on standard error
    } cases[] = {
        {"\"$1\" - </dev/zero", 300000, "line 1: bad token \"\\x00\\x00"},
        {"\"$1\" - </dev/urandom", 300000, "script \"standard input\", line "},
        {"yes 00 | \"$1\" -", 300000, "line 2796203: " + tooLong},
        {"yes ' ' | \"$1\" --frames 5 -", 300000, tooLong},
        {"yes '# a comment' | \"$1\" -", 300000, tooLong},
        {"\"$1\" " + oversized.Path(), 300000, "line 1398102: " + tooLong},
        // Too little memory even for the most script it holds: still one line.
        {"\"$1\" " + oversized.Path(), 20000, AddressSanitized ? tooLong : "zirk-sim: out of memory"},
    };
    for (const auto& c : cases) {
        const SimResult run = RunShell(c.command, c.limitKb);
        // A pipeline's status is that of its last command, so this is zirk-sim's status and not
        // that of yes.
        EXPECT_EQ(run.Status, 2) << c.command;
        EXPECT_EQ(run.Out, "") << c.command;
        ASSERT_FALSE(run.Err.empty()) << c.command;
        EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << c.command << run.Err;
        EXPECT_NE(run.Err.find(c.message), std::string::npos) << c.command << " gave: " << run.Err;
    }
}
#endif

}  // namespace
}  // namespace zirk::test
