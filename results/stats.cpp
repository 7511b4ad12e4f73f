/*
 * Builds the statistics text from the kept games: totals over all of them, charts of the latest
 * games in the default setting, and a table with one row per setting. StatsText gathers the
 * numbers in separate passes over the results, and leaves the charts to BlockChart and the best
 * grade and time to BestsOf. The results are only read, so the pointers collected for sorting stay
 * valid throughout.
 */
#include "results/stats.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "results/best_results.h"
#include "results/result_text.h"

namespace zirk {
namespace {

// U+2581 LOWER ONE EIGHTH BLOCK .. U+2588 FULL BLOCK, in UTF-8.
constexpr const char* Blocks[] = {"\u2581", "\u2582", "\u2583", "\u2584", "\u2585", "\u2586", "\u2587", "\u2588"};
// BlockChart scales to this count, so the blocks must run from lowest to highest.
constexpr uint32_t BlockCount = std::size(Blocks);
static_assert(BlockCount == 8);

// Frames of play as hours, minutes and seconds: "2:05:09".
std::string TimePlayed(uint64_t frames) {
    // Part of a second is dropped: 450540 frames at 60 a second are 7509 seconds, shown as
    // "2:05:09". Hours are not limited to two digits.
    const uint64_t seconds = frames / ClockBase;
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned long long>(seconds / 60 % 60), static_cast<unsigned long long>(seconds % 60));
    return text;
}

}  // namespace

std::string BlockChart(const std::vector<uint32_t>& values) {
    // minmax_element gives the end iterator for an empty range, which must not be dereferenced.
    if (values.empty()) return {};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::string chart;
    for (const uint32_t value : values) {
        // Equal values would divide by zero, so they take index 3. Otherwise the division rounds
        // down, and only the highest value reaches the full block: between 0 and 999, a value of
        // 500 gives 500 * 7 / 999 = 3.
        const uint32_t block =
            *high == *low ? BlockCount / 2 - 1
                          : static_cast<uint32_t>(uint64_t{value - *low} * (BlockCount - 1) / (*high - *low));
        chart += Blocks[block];
    }
    return chart;
}

std::string StatsText(const std::vector<GameResult>& results) {
    if (results.empty()) return "No games kept yet: play one, and it is kept here.\n";
    // 64 bits, as the frames of many games together can pass what one game's 32-bit count holds.
    uint64_t frames = 0;
    for (const GameResult& game : results) frames += game.Frames;
    std::string text = "Games kept: " + std::to_string(results.size()) + ", played " + TimePlayed(frames) +
                       " (hours:minutes:seconds)\n";

    // The default game's games in the order they ended (their names are their times).
    std::vector<const GameResult*> played;
    for (const GameResult& game : results) {
        if (game.Setting.empty()) played.push_back(&game);
    }
    std::sort(played.begin(), played.end(), [](const GameResult* a, const GameResult* b) { return a->File < b->File; });
    // Drops from the front after sorting, so the newest games remain, still oldest first.
    if (played.size() > ChartGames) played.erase(played.begin(), played.end() - ChartGames);
    if (!played.empty()) {
        std::vector<uint32_t> grades, levels;
        // Each low starts at the cap and each high at zero, so the first game replaces them.
        uint16_t lowGrade = GradeCap, highGrade = 0, lowLevel = LevelCap, highLevel = 0;
        for (const GameResult* game : played) {
            grades.push_back(game->Grade);
            levels.push_back(game->Level);
            lowGrade = std::min(lowGrade, game->Grade);
            highGrade = std::max(highGrade, game->Grade);
            lowLevel = std::min(lowLevel, game->Level);
            highLevel = std::max(highLevel, game->Level);
        }
        text += "\nThe last " + std::to_string(played.size()) + " games, oldest first\n";
        text += "  grade  " + BlockChart(grades) + "  " + GradeText(lowGrade) + " to " + GradeText(highGrade) + "\n";
        text += "  level  " + BlockChart(levels) + "  " + std::to_string(lowLevel) + " to " + std::to_string(highLevel) +
                "\n";
    }

    text += "\n  setting                     games  played      best grade  level  time to 999\n";
    for (const std::string& setting : SettingsOf(results)) {
        uint64_t settingFrames = 0;
        size_t games = 0;
        uint16_t bestLevel = 0;
        for (const GameResult& game : results) {
            // Settings are matched as whole strings; the empty one is the default game and gets
            // its own row.
            if (game.Setting != setting) continue;
            ++games;
            settingFrames += game.Frames;
            // The highest level of any game in the setting, not necessarily that of the game with
            // the best grade or time.
            bestLevel = std::max(bestLevel, game.Level);
        }
        const PersonalBests bests = BestsOf(results, setting);
        // The widths match the heading above and have to change with it. A setting longer than 26
        // characters is not cut but pushes its row to the right.
        text += "  " + Padded(setting.empty() ? "the game" : setting, 26) + Right(std::to_string(games), 7) + "  " +
                Padded(TimePlayed(settingFrames), 10) + "  " + Padded(GradeText(bests.Grade), 10) + "  " +
                Right(std::to_string(bestLevel), 5) + "  " + (bests.HasTime ? ClockText(bests.Time) : "-") + "\n";
    }
    return text;
}

}  // namespace zirk
