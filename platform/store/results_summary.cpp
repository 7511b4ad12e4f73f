/*
 * Reduces all results to the few that a start needs, and writes and reads them as text: a head
 * line, then one line for each result. SummaryOf marks results by index, so a game chosen for
 * several reasons appears once and the given order is kept. ParseSummary accepts what
 * FormatSummary writes and refuses the whole text at the first part it cannot read.
 */
#include "platform/store/results_summary.h"

#include <algorithm>
#include <charconv>

#include "results/best_results.h"

namespace zirk {
namespace {

constexpr std::string_view SummaryTag = "zirk-summary1 index=";
constexpr std::string_view GamesTag = " games=";

// The whole text must be digits: "42" gives 42, while "42x" stops early and is refused, as is an
// empty text.
bool Number(std::string_view text, uint64_t& value) {
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    return problem == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::vector<GameResult> SummaryOf(const std::vector<GameResult>& results) {
    std::vector<bool> kept(results.size(), false);
    for (const size_t i : ScoresOrder(results)) kept[i] = true;
    const size_t last = LastEnded(results);
    // LastEnded answers results.size() when there is no such game, which must not be used as an
    // index.
    if (last != results.size()) kept[last] = true;
    for (const std::string& setting : SettingsOf(results)) {
        const PersonalBests bests = BestsOf(results, setting);
        for (int section = 0; section < SectionCount; ++section) {
            if (bests.HasSection[section]) kept[bests.SectionGame[section]] = true;
        }
        // The best time's game may rank below the table: a lower grade, faster.
        for (size_t i = 0; i < results.size() && bests.HasTime; ++i) {
            if (results[i].Setting == setting && results[i].Level >= LevelCap &&
                ClockFrames(results[i].Clock) == ClockFrames(bests.Time)) {
                // The first game with the best time is enough; later ones with an equal time are
                // not needed for it.
                kept[i] = true;
                break;
            }
        }
    }
    std::vector<GameResult> summary;
    for (size_t i = 0; i < results.size(); ++i) {
        if (kept[i]) summary.push_back(results[i]);
    }
    return summary;
}

std::string FormatSummary(const ResultsSummary& summary) {
    std::string text(SummaryTag);
    text += std::to_string(summary.IndexBytes);
    text += GamesTag;
    text += std::to_string(summary.Games);
    text += '\n';
    for (const GameResult& result : summary.Results) text += FormatResultLine(result) + '\n';
    return text;
}

bool ParseSummary(std::string_view text, ResultsSummary& summary) {
    ResultsSummary parsed;
    size_t end = text.find('\n');
    if (end == std::string_view::npos || !text.starts_with(SummaryTag)) return false;
    // For "zirk-summary1 index=5120 games=42" head is "5120 games=42", split at GamesTag into 5120
    // and 42.
    const std::string_view head = text.substr(SummaryTag.size(), end - SummaryTag.size());
    const size_t games = head.find(GamesTag);
    if (games == std::string_view::npos || !Number(head.substr(0, games), parsed.IndexBytes) ||
        !Number(head.substr(games + GamesTag.size()), parsed.Games)) {
        return false;
    }
    // Every line, the last one too, must end in a newline, so a file cut short within a line is
    // refused. summary is assigned only after the loop and keeps its old value on failure.
    for (size_t start = end + 1; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        GameResult result;
        if (end == std::string_view::npos || !ParseResultLine(text.substr(start, end - start), result)) return false;
        parsed.Results.push_back(std::move(result));
    }
    summary = std::move(parsed);
    return true;
}

}  // namespace zirk
