/*
 * Checks the end-of-game text that FormatReport builds from a PlayerState. Record fills in the
 * fields the report reads and Report turns the written buffer into a string, so a test is a record
 * and the lines expected from it. The cases run from ordinary values through the tables' ends to
 * values beyond them.
 */
#include "host/report.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "state/player_state.h"

namespace zirk {
namespace {

PlayerState Record(uint16_t grade, uint16_t level, uint32_t score, GameClock clock, std::array<uint8_t, 6> medals) {
    PlayerState player{};
    player.Grade = grade;
    player.Level = level;
    player.Score = score;
    player.Clock = clock;
    for (int i = 0; i < Medal::Count; ++i) player.Medals[i] = medals[static_cast<size_t>(i)];
    return player;
}

// The string is built up to the terminator, apart from the returned length. Comparing the two
// shows both that the text is terminated and that the count leaves the terminator out.
std::u16string Report(const PlayerState& player, size_t* length = nullptr) {
    char16_t text[ReportCapacity];
    const size_t written = FormatReport(player, text);
    if (length != nullptr) *length = written;
    return std::u16string(text);
}

TEST(ReportTest, KnownRecordGivesTheWholeText) {
    // Thirty frames of sixty are half a second, shown as 50. The six medal values run in the order
    // of the report's lines, with 0 for None up to 3 for Gold.
    const PlayerState player = Record(0, 123, 45678, {3, 7, 30}, {0, 1, 2, 3, 0, 2});
    size_t length = 0;
    const std::u16string text = Report(player, &length);
    EXPECT_EQ(text,
              u"Grade:\t\t 9\n"
              u"Level:\t\t123\n"
              u"Score:\t\t45678\n"
              u"Time:\t\t03:07:50\n"
              u"Medal AllClear:\tNone\n"
              u"Medal SectionTime:\tBronze\n"
              u"Medal SKill:\tSilver\n"
              u"Medal REcovery:\tGold\n"
              u"Medal ROtate:\tNone\n"
              u"Medal COmbo:\tSilver");
    EXPECT_EQ(length, text.size());
}

TEST(ReportTest, GradeLineByIndex) {
    // Grades count down from 9 at index 0 to 1 at index 8, then up from S1 at index 9 to S9 at
    // index 17. One-digit grades have a space in front to keep the width at two.
    const struct {
        uint16_t grade;
        const char16_t* line;
    } cases[] = {
        {0, u"Grade:\t\t 9\n"},
        {8, u"Grade:\t\t 1\n"},
        {9, u"Grade:\t\tS1\n"},
        {17, u"Grade:\t\tS9\n"},
    };
    for (const auto& c : cases) {
        const std::u16string text = Report(Record(c.grade, 0, 0, {}, {}));
        // Eleven units are the whole first line: six for "Grade:", two tabs, two for the grade and
        // the line break.
        EXPECT_EQ(text.substr(0, 11), c.line) << "grade " << c.grade;
    }
}

TEST(ReportTest, TimeLineShowsHundredthsOfTheFramePart) {
    // The last part of the clock counts sixtieths but is shown in hundredths, rounded down: 59 *
    // 100 / 60 is 98 and 1 * 100 / 60 is 1.
    const struct {
        GameClock clock;
        const char16_t* line;
    } cases[] = {
        {{0, 0, 0}, u"Time:\t\t00:00:00\n"},
        {{3, 7, 30}, u"Time:\t\t03:07:50\n"},
        {{0, 0, 59}, u"Time:\t\t00:00:98\n"},
        {{12, 5, 1}, u"Time:\t\t12:05:01\n"},
        {{40, 39, 59}, u"Time:\t\t40:39:98\n"},
    };
    for (const auto& c : cases) {
        const std::u16string text = Report(Record(0, 0, 0, c.clock, {}));
        EXPECT_NE(text.find(c.line), std::u16string::npos) << int(c.clock.Minutes) << ":" << int(c.clock.Seconds)
                                                            << ":" << int(c.clock.Frames);
    }
}

TEST(ReportTest, FrameHundredthsIsTheTruncatedFraction) {
    for (int f = 0; f < 60; ++f) EXPECT_EQ(FrameHundredths[f], f * 100 / 60) << "frame " << f;
}

// The longest names are the six-letter medals.
TEST(ReportTest, LongestReportIs186UnitsAndFits) {
    const PlayerState player = Record(17, 999, 999999, {59, 59, 59}, {2, 1, 2, 1, 2, 1});
    size_t length = 0;
    const std::u16string text = Report(player, &length);
    EXPECT_EQ(length, 186u);
    EXPECT_EQ(text.size(), 186u);
    // Strictly less, because the terminator needs a place in the buffer too.
    EXPECT_LT(length, static_cast<size_t>(ReportCapacity));
}

// Values past the tables are shown as the highest entry instead of reading beyond them.
TEST(ReportTest, OutOfRangeValuesShowTheHighestEntry) {
    // Grade 200 falls back to index 17 and frame 75 to 59, shown as 98. Medals of 4, 9 and 255
    // read as Gold. The score has no table behind it, so the largest 32-bit value is written in
    // full.
    const PlayerState player = Record(200, 0, 4294967295u, {0, 0, 75}, {9, 255, 0, 0, 0, 4});
    const std::u16string text = Report(player);
    EXPECT_NE(text.find(u"Grade:\t\tS9\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"Score:\t\t4294967295\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"Time:\t\t00:00:98\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"Medal AllClear:\tGold\nMedal SectionTime:\tGold\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"Medal COmbo:\tGold"), std::u16string::npos);
}

}  // namespace
}  // namespace zirk
