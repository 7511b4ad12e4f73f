#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "results/best_results.h"
#include "results/game_result.h"
#include "platform/store/replayed_result.h"
#include "results/splits.h"
#include "results/stats.h"
#include "tests/support/played_game.h"
#include "results/game_file_name.h"
#include "results/result_line.h"

namespace zirk {
namespace {

// Splits a frame count into minutes, seconds and leftover frames: 5000 gives 1 minute, 23 seconds
// and 20 frames. The last part is in frames, not hundredths. Minutes are cut to eight bits, so
// counts from 256 minutes (921600 frames) up would wrap.
GameClock Frames(uint32_t frames) {
    return GameClock{static_cast<uint8_t>(frames / 3600), static_cast<uint8_t>(frames / 60 % 60),
                     static_cast<uint8_t>(frames % 60)};
}

// Sets only what ranking and bests look at; seed, score, ending, medals and section times keep the
// defaults of GameResult, and tests that need them fill them in afterwards. DamagedLinesAreRefused
// relies on those defaults for the texts it searches for, such as seed=0 and end=topout.
GameResult Game(const char* file, uint16_t grade, uint16_t level, uint32_t clockFrames, std::string setting = "") {
    GameResult game;
    game.File = file;
    game.When = "";
    game.Grade = grade;
    game.Level = level;
    game.Clock = Frames(clockFrames);
    game.Setting = std::move(setting);
    return game;
}

TEST(ResultLine, EveryValueComesBackExactly) {
    GameResult game = Game("20261219-053012-345.keys", 12, 999, 25 * 3600 + 7 * 60 + 59, "practice visible from 500");
    game.Seed = 4294967295u;
    game.Frames = 123456;
    game.End = GameEnding::Finished;
    game.Score = 999999;
    // Medal values cycle through 0 to 3, the range the line accepts; the damaged-line test has a 4
    // refused.
    for (int m = 0; m < Medal::Count; ++m) game.Medals[m] = static_cast<uint8_t>(m % 4);
    // Every frame of a second, so that each hundredths value must find its frame again.
    for (int s = 0; s < SectionCount; ++s) game.Sections[s] = Frames(static_cast<uint32_t>(3600 + s * 7 + (s == 9 ? 52 : 0)));
    // A zero clock stands for a section that was not closed, and must still be one after the round
    // trip.
    game.Sections[2] = GameClock{0, 0, 0};

    const std::string line = FormatResultLine(game);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    GameResult back;
    ASSERT_TRUE(ParseResultLine(line, back)) << line;
    // Formatting the parsed result again compares the fields the line carries in one step,
    // including those not checked singly below.
    EXPECT_EQ(FormatResultLine(back), line);
    EXPECT_EQ(back.Setting, game.Setting);
    // Game() left When empty, so this time can only have come from the digits of the file name.
    EXPECT_EQ(back.When, "2026-12-19T05:30:12.345Z");
    EXPECT_FALSE(SectionClosed(back, 2));
    for (int s = 0; s < SectionCount; ++s) EXPECT_EQ(ClockFrames(back.Sections[s]), ClockFrames(game.Sections[s])) << s;
    EXPECT_EQ(ClockFrames(back.Clock), ClockFrames(game.Clock));
}

// One setting has one spelling: an index line that wrote its words in another order reads
// back under the setting's own, and words that are no setting are a damaged line.
TEST(ResultLine, TheSettingReadsBackInItsOneOrder) {
    const std::string line = FormatResultLine(Game("20261219-053012-345.keys", 3, 120, 5000, "practice visible from 500"));
    const size_t at = line.find("setting=");
    const struct {
        const char* written;
        const char* read;  // null: refused
    } cases[] = {
        {"practice_from_500_visible", "practice visible from 500"},
        {"stepped_practice_visible_from_500", "practice visible from 500 stepped"},
        {"stepped", "stepped"},
        {"practice_from_500_visible_visible", nullptr},
        {"visible", nullptr},
        {"careful_autoplayer", nullptr},
    };
    for (const auto& c : cases) {
        GameResult back;
        const bool read = ParseResultLine(line.substr(0, at) + "setting=" + c.written, back);
        EXPECT_EQ(read, c.read != nullptr) << c.written;
        if (read) {
            EXPECT_EQ(back.Setting, c.read) << c.written;
        }
    }
}

// The grade has one text without the report's leading space, in the index line and the
// report's line; the scores table still right-aligns it in its column, as the report does.
TEST(ResultText, TheGradeAlignsInTheTableAndNowhereElse) {
    const std::vector<GameResult> games = {Game("20260101-000000-001.keys", 0, 50, 9000),
                                           Game("20260101-000000-002.keys", 17, 999, 9000)};
    const std::string scores = ScoresText(games);
    EXPECT_NE(scores.find("\n  1  S9       999  "), std::string::npos) << scores;
    EXPECT_NE(scores.find("\n  2   9        50  "), std::string::npos) << scores;
    EXPECT_NE(FormatResultLine(games[0]).find(" grade=9 "), std::string::npos);
    EXPECT_EQ(NewBestsLine(PersonalBests{}, games[0], true), "New best: grade 9");
}

TEST(ResultLine, DamagedLinesAreRefused) {
    const std::string good = FormatResultLine(Game("20261219-053012-345.keys", 3, 120, 5000));
    GameResult ignored;
    // The undamaged line must parse first; otherwise the refusals below could have some other
    // cause than the damage.
    ASSERT_TRUE(ParseResultLine(good, ignored));
    // Each case changes one thing in a good line. Where find's result goes straight to replace, a
    // missing text gives npos and replace throws, so a changed format cannot leave a case silently
    // undamaged. The time case adds 11 to step over "time=" and six characters of minutes and
    // seconds. Frames 1 and 2 show as 01 and 03 hundredths, hence no frame for 02.
    const std::string cases[] = {
        good.substr(0, good.size() - 3),                             // torn
        good + " extra=1",                                           // a field too many
        "zirk2" + good.substr(5),                                    // another format
        std::string(good).replace(good.find(".keys"), 5, ".txt "),   // not a game's name
        std::string(good).replace(good.find("grade=6"), 7, "grade=Q"),
        std::string(good).replace(good.find("level=120"), 9, "level=1200"),
        std::string(good).replace(good.find("end=topout"), 10, "end=shrug!"),
        std::string(good).replace(good.find("time=") + 11, 2, "02"),  // 02 hundredths: no frame has it
        std::string(good).replace(good.find("medals=000000"), 13, "medals=000004"),
        std::string(good).replace(good.find("seed=0"), 6, "seed=-1"),
        std::string(good).replace(good.find("sections=-,"), 11, "sections=,"),
        std::string(good).replace(5, 1, "  "),
        "",
    };
    for (const std::string& line : cases) EXPECT_FALSE(ParseResultLine(line, ignored)) << line;
}

// The whole name must match, digit counts and separators included, so a name with a directory
// part, a trailing slash or a seven-digit date is refused.
TEST(ResultLine, GameFileNamesAreOnlyTheGamesOwn) {
    EXPECT_TRUE(IsGameFileName("20261219-053012-345.keys"));
    for (const char* name : {"../20261219-053012-345.keys", "20261219-053012-345.keys/", "2026121-053012-345.keys",
                             "20261219_053012-345.keys", "20261219-053012-345.key", ".game-1-1.tmp", "results.txt"}) {
        EXPECT_FALSE(IsGameFileName(name)) << name;
    }
}

TEST(Ranking, GradeThenLevelThenTheShorterClock) {
    const std::vector<GameResult> games = {
        Game("20260101-000000-001.keys", 5, 400, 9000),
        Game("20260101-000000-002.keys", 9, 300, 9000),
        Game("20260101-000000-003.keys", 5, 500, 9999),
        Game("20260101-000000-004.keys", 5, 500, 8000),
        Game("20260101-000000-005.keys", 17, 999, 1, "practice visible"),  // another table
        Game("20260101-000000-006.keys", 5, 500, 8000),                    // a tie: the earlier stays above
    };
    // The numbers are indexes into games. Index 1 leads by grade; 3, 5 and 2 share grade and level
    // and go by clock; 0 has the lower level. A limit above the number of games just returns those
    // there are.
    EXPECT_EQ(RankedGames(games, "", 10), (std::vector<size_t>{1, 3, 5, 2, 0}));
    EXPECT_EQ(RankedGames(games, "", 2), (std::vector<size_t>{1, 3}));
    EXPECT_EQ(RankedGames(games, "practice visible", 10), (std::vector<size_t>{4}));
    // The scores number the default game's table first, then each practice table.
    EXPECT_EQ(ScoresOrder(games), (std::vector<size_t>{1, 3, 5, 2, 0, 4}));
}

TEST(Ranking, ReplayChoices) {
    std::vector<GameResult> games = {
        Game("20260101-000000-001.keys", 9, 300, 9000),
        Game("20260101-000000-003.keys", 1, 10, 900, "practice from 500"),
        Game("20260101-000000-002.keys", 5, 500, 8000),
    };
    struct Case {
        const char* Word;
        bool Ok;
        size_t Chosen;
    };
    const Case cases[] = {{"best", true, 0}, {"last", true, 1}, {"1", true, 0}, {"2", true, 2},
                          {"3", true, 1},    {"4", false, 0},   {"0", false, 0},
                          {"01", false, 0}};
    for (const Case& c : cases) {
        size_t chosen = 99;
        std::string error;
        EXPECT_EQ(ChooseReplay(games, c.Word, chosen, error), c.Ok) << c.Word;
        if (c.Ok) {
            EXPECT_EQ(chosen, c.Chosen) << c.Word;
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    EXPECT_TRUE(IsReplayChoice("12"));
    EXPECT_FALSE(IsReplayChoice("game.keys"));
    EXPECT_FALSE(IsReplayChoice("./best"));
    games.erase(games.begin() + 2);
    games.erase(games.begin());
    size_t chosen = 0;
    std::string error;
    EXPECT_FALSE(ChooseReplay(games, "best", chosen, error));  // only a practice game: no best of the game
}

TEST(Bests, SectionsGradeAndTimeOverTheSettingsGames) {
    GameResult a = Game("20260101-000000-001.keys", 4, 999, 30000);
    a.Sections[0] = Frames(3000);
    a.Sections[1] = Frames(2500);
    GameResult b = Game("20260101-000000-002.keys", 6, 250, 9000);
    b.Sections[0] = Frames(2900);
    b.Sections[1] = Frames(2600);
    GameResult practice = Game("20260101-000000-003.keys", 17, 999, 100, "practice visible");
    practice.Sections[1] = Frames(10);
    // The practice game would win on grade, time and section 1, so it shows that other settings
    // are left out. The 9000 frames of b are no best time, since b stopped at level 250; only a
    // reached 999.
    const PersonalBests bests = BestsOf({a, b, practice}, "");
    EXPECT_EQ(bests.Grade, 6);
    ASSERT_TRUE(bests.HasTime);
    EXPECT_EQ(ClockFrames(bests.Time), 30000u);
    EXPECT_EQ(ClockFrames(bests.Section[0]), 2900u);
    EXPECT_EQ(ClockFrames(bests.Section[1]), 2500u);
    // The game is given as its index in the list passed in: b, at 1.
    EXPECT_EQ(bests.SectionGame[0], 1u);
    EXPECT_FALSE(bests.HasSection[2]);
}

TEST(Bests, TheReportNamesWhatTheGameSet) {
    GameResult earlier = Game("20260101-000000-001.keys", 5, 999, 30000);
    earlier.Sections[0] = Frames(3000);
    earlier.Sections[2] = Frames(3000);
    earlier.Sections[3] = Frames(3000);
    const PersonalBests before = BestsOf({earlier}, "");

    GameResult game = Game("20260101-000000-002.keys", 12, 400, 20000);
    game.Sections[0] = Frames(3100);
    game.Sections[2] = Frames(2999);
    game.Sections[3] = Frames(2000);
    EXPECT_EQ(NewBestsLine(before, game, true), "New best: grade S4; sections 3, 4");

    game.Grade = 5;
    game.Level = 999;
    game.Clock = Frames(29999);
    game.Sections[2] = Frames(3000);  // equal is no new best
    EXPECT_EQ(NewBestsLine(before, game, true), "New best: first place, level 999; time 08:19:98; section 4");

    EXPECT_EQ(NewBestsLine(before, earlier, true), "");
    EXPECT_EQ(NewBestsLine(PersonalBests{}, Game("20260101-000000-003.keys", 0, 12, 600), true), "New best: grade 9");
}

// The first place of the table is a best of its own, whatever else the game set: a game
// level with the top on grade that ranks above it on level or time takes it.
TEST(Bests, TakingTheFirstPlaceIsANewBest) {
    const GameResult top = Game("20260101-000000-001.keys", 5, 300, 20000);
    const PersonalBests before = BestsOf({top, Game("20260101-000000-002.keys", 3, 500, 9000)}, "");
    struct Case {
        uint16_t Level;
        uint32_t Clock;
        const char* Line;
    };
    const Case cases[] = {
        {301, 30000, "New best: first place, level 301"},  // a higher level, slower
        {300, 19999, "New best: first place, level 300"},  // the same level, sooner
        {300, 20000, ""},                        // the same game again: the earlier keeps its place
        {299, 100, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NewBestsLine(before, Game("20260101-000000-003.keys", 5, c.Level, c.Clock), true), c.Line)
            << c.Level << " " << c.Clock;
    }
    // A game in which no key was pressed is no best, first or not.
    EXPECT_EQ(NewBestsLine(PersonalBests{}, Game("20260101-000000-003.keys", 0, 11, 600), false), "");
    EXPECT_EQ(NewBestsLine(before, Game("20260101-000000-003.keys", 9, 400, 100), false), "");
}

TEST(Splits, SecondsAndHundredthsWithTheirSign) {
    struct Case {
        int32_t Frames;
        const char16_t* Text;
    };
    // Hundredths are cut, not rounded: 74 frames are 1 second and 14 frames, and 1400 / 60 gives
    // 23. Long splits stop at 999.99. The last value is the smallest int32_t, which cannot be
    // negated in 32 bits.
    const Case cases[] = {{-74, u"-1.23"}, {53, u"+0.88"}, {0, u"+0.00"}, {-1, u"-0.01"},
                          {6000, u"+100.00"}, {60000000, u"+999.99"}, {-2147483647 - 1, u"-999.99"}};
    for (const Case& c : cases) {
        char16_t text[SplitTextCapacity];
        FormatSplit(c.Frames, text);
        EXPECT_EQ(std::u16string(text), std::u16string(c.Text)) << c.Frames;
    }
}

// Cells are stored row by row. The text is as wide as the panel, so expected rows must include
// their trailing spaces.
std::u16string PanelRowText(const SidePanel& panel, int row) {
    std::u16string text;
    for (int c = 0; c < PanelColumns; ++c) text += panel.Cells[row * PanelColumns + c].Char;
    return text;
}

TEST(Stats, OneBlockAGameFromTheLowestToTheHighest) {
    struct Case {
        std::vector<uint32_t> Values;
        const char* Chart;
    };
    const Case cases[] = {
        {{}, ""},
        {{5}, "\u2584"},
        {{3, 3, 3}, "\u2584\u2584\u2584"},
        {{0, 7}, "\u2581\u2588"},
        {{0, 1, 2, 3, 4, 5, 6, 7}, "\u2581\u2582\u2583\u2584\u2585\u2586\u2587\u2588"},
        {{10, 999, 500}, "\u2581\u2588\u2584"},
        {{0, 4294967295u}, "\u2581\u2588"},
    };
    for (const Case& c : cases) EXPECT_EQ(BlockChart(c.Values), c.Chart) << c.Values.size();
    EXPECT_EQ(StatsText({}), "No games kept yet: play one, and it is kept here.\n");
}

// A pace with the given clock at each level from first on.
LevelClocks PaceOf(uint16_t first, std::initializer_list<uint32_t> frames) {
    LevelClocks pace;
    pace.Any = true;
    pace.First = first;
    pace.Last = static_cast<uint16_t>(first + frames.size() - 1);
    std::copy(frames.begin(), frames.end(), pace.Frames);
    return pace;
}

TEST(Pace, ALiveGameTakesTheClockAtEachLevelItReaches) {
    PlayerState player{};
    LevelClocks pace;
    const auto frame = [&](uint16_t level, uint32_t frames) {
        player.Level = level;
        player.Clock = Frames(frames);
        pace.Observe(player);
    };
    frame(0, 0);
    frame(0, 50);
    frame(1, 60);
    frame(4, 90);  // a clear of three: levels 2 to 4 at once
    frame(4, 95);
    uint32_t at = 0;
    ASSERT_TRUE(pace.At(1, at));
    EXPECT_EQ(at, 60u);
    ASSERT_TRUE(pace.At(3, at));
    EXPECT_EQ(at, 90u);
    EXPECT_FALSE(pace.At(5, at));
    // A new game begins the table again, from its own start level.
    frame(500, 0);
    EXPECT_EQ(pace.First, 500);
    EXPECT_FALSE(pace.At(4, at));
}

TEST(Pace, ItsLineReadsBackExactly) {
    const LevelClocks pace = PaceOf(100, {0, 37, 37, 200, 75000});
    std::string file;
    LevelClocks read;
    ASSERT_TRUE(ParsePaceLine(FormatPaceLine("20260101-000000-001.keys", pace), file, read));
    EXPECT_EQ(FormatPaceLine("20260101-000000-001.keys", pace), "zirk-pace1 20260101-000000-001.keys first=100 frames=0,37,0,163,74800");
    EXPECT_EQ(file, "20260101-000000-001.keys");
    EXPECT_TRUE(SamePace(read, pace));
    const char* const refused[] = {
        "", "zirk-pace1", "zirk-pace2 a.keys first=0 frames=1", "zirk-pace1 a.keys first=0 frames=",
        "zirk-pace1 a.keys first=1000 frames=1", "zirk-pace1 a.keys first=0 frames=1,,2",
        "zirk-pace1 a.keys first=0 frames=1,-2", "zirk-pace1 a.keys first=998 frames=1,2,3",
        "zirk-pace1 a.keys first=0 frames=146400",  // past the clock's cap
    };
    for (const char* line : refused) EXPECT_FALSE(ParsePaceLine(line, file, read)) << line;
}

// The panel's split for each section: the clocks of this game and the best at the last
// level this game reached, or where a closed section closed.
TEST(Splits, ThePanelSetsThisGamesClockAgainstTheBestGamesAtTheLastLevelReached) {
    PlayerState player{};
    player.Level = 150;
    player.Section = 1;
    player.Grade = 3;
    player.Clock = Frames(5000);
    PersonalBests bests;
    bests.HasGrade = true;
    bests.Grade = 12;
    LevelClocks own = PaceOf(0, {}), best = PaceOf(0, {});
    own.Last = best.Last = 150;
    for (uint16_t level = 0; level <= 150; ++level) {
        own.Frames[level] = level * 30u;
        best.Frames[level] = level * 30u + (level <= 100 ? 74u : 0u) - (level > 100 ? 53u : 0u);
    }
    best.Last = 200;  // the best went on to 200
    for (uint16_t level = 151; level <= 200; ++level) best.Frames[level] = level * 30u;

    SidePanel panel;
    ComposeSidePanel(player, panel);
    const SidePanel before = panel;
    ComposeBests(player, bests, own, best, panel);
    EXPECT_EQ(PanelRowText(panel, BestsRow::SplitLabel), u" VS BEST        ");
    EXPECT_EQ(PanelRowText(panel, BestsRow::SplitLabel + 1), u"   1  -1.23     ");  // closed at level 100
    EXPECT_EQ(panel.Cells[(BestsRow::SplitLabel + 1) * PanelColumns + 6].Attributes, SplitColour::Ahead);
    EXPECT_EQ(PanelRowText(panel, BestsRow::SplitLabel + 2), u"   2  +0.88     ");  // under way, at level 150
    EXPECT_EQ(panel.Cells[(BestsRow::SplitLabel + 2) * PanelColumns + 6].Attributes, SplitColour::Behind);
    EXPECT_EQ(PanelRowText(panel, BestsRow::SplitLabel + 3), std::u16string(PanelColumns, u' '));
    EXPECT_EQ(PanelRowText(panel, BestsRow::BestGrade), u" best S4        ");
    EXPECT_EQ(PanelRowText(panel, BestsRow::BestTime), std::u16string(PanelColumns, u' '));  // none reached 999
    // Only rows the game's values leave blank change.
    for (int row = 0; row < PanelRows; ++row) {
        if (row == BestsRow::BestGrade || row == BestsRow::BestTime || row >= BestsRow::SplitLabel) continue;
        EXPECT_EQ(PanelRowText(panel, row), PanelRowText(before, row)) << row;
    }

    // Past the best game's last level there is nothing to compare; nor without a best game.
    best.Last = 120;
    ComposeSidePanel(player, panel);
    ComposeBests(player, bests, own, best, panel);
    EXPECT_EQ(PanelRowText(panel, BestsRow::SplitLabel + 1), u"   1  -1.23     ");
    EXPECT_EQ(PanelRowText(panel, BestsRow::SplitLabel + 2), std::u16string(PanelColumns, u' '));
    ComposeSidePanel(player, panel);
    ComposeBests(player, bests, own, LevelClocks::None(), panel);
    EXPECT_EQ(PanelRowText(panel, BestsRow::SplitLabel), std::u16string(PanelColumns, u' '));
}

// The index can always be made again: the results a game is kept with are the ones its
// record plays back to, for every way a game ends.
TEST(ReplayedResults, AreTheLiveResults) {
    struct Case {
        uint32_t Seed;
        uint32_t Frames;
        bool Escape;
        GameEnding End;
    };
    // The first limit is there to let the game run until it tops out; the other two cut the game
    // off after 3000 frames, 50 seconds, with and without Escape.
    const Case cases[] = {{7, 200000, false, GameEnding::TopOut}, {11, 3000, true, GameEnding::Escape},
                          {13, 3000, false, GameEnding::Stopped}};
    for (const Case& c : cases) {
        const testing::PlayedGame game = testing::PlayAutoGame(c.Seed, c.Frames, c.Escape);
        GameResult replayed;
        std::string error;
        ASSERT_TRUE(ReplayedResult(game.Script, "20260101-000000-001.keys", replayed, error)) << error;
        GameResult live = game.Live;
        // The live game was never given this file name, so it is copied over to keep it out of the
        // comparison.
        live.File = replayed.File;
        EXPECT_EQ(FormatResultLine(replayed), FormatResultLine(live));
        // Checked against the table as well, because two results that agree could both have the
        // wrong ending.
        EXPECT_EQ(replayed.End, c.End) << FormatResultLine(replayed);
    }
    // Same seed and limit as the first case: without a closed section the comparison above would
    // cover no section times.
    const testing::PlayedGame longGame = testing::PlayAutoGame(7, 200000);
    EXPECT_GT(longGame.Live.Level, SectionLevels) << "the fixture should close a section";
}

TEST(ReplayedResults, NotAGame) {
    GameResult result;
    std::string error;
    EXPECT_FALSE(ReplayedResult("00 00 zz\n", "x", result, error));
    EXPECT_FALSE(ReplayedResult("00*5\n", "x", result, error));  // no seed line
    EXPECT_FALSE(ReplayedResult("# seed 5\n00*2\n", "x", result, error));  // never left Ready
    // The error string is shared by the three calls, so this is the message of the last one.
    EXPECT_EQ(error, "a game that never started");
}

}  // namespace
}  // namespace zirk
