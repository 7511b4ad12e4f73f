/*
 * Builds the progress JSON by going through each setting's games in file name order while a
 * running set of bests grows. ProgressJson sorts indexes rather than the results, counts one game
 * at a time into the bests and hands both to AppendGame, so each game carries the bests as they
 * stood once it was counted. Each setting starts with empty bests. Everything is appended to one
 * string without escaping, so the texts must already be fit for JSON.
 */
#include "platform/web/page_progress.h"

#include <algorithm>
#include <string_view>

#include "host/report.h"
#include "results/best_results.h"
#include "state/clock.h"

namespace zirk {
namespace {

// Narrows each unit to one char, so only ASCII text comes through unchanged.
void AppendText(std::string& out, const char16_t* text) {
    for (; *text != 0; ++text) out += static_cast<char>(*text);
}

// Names and the report's texts hold no quote or backslash: digits, letters, spaces, ':'.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    out += text;
    out += '"';
}

void AppendGame(std::string& out, const GameResult& game, const PersonalBests& bests,
                const std::vector<size_t>& order) {
    out += "{\"file\":";
    AppendQuoted(out, game.File);
    out += ",\"when\":";
    AppendQuoted(out, game.When);
    char16_t grade[GradeTextCapacity];
    FormatGrade(game.Grade, grade);
    std::string gradeText;
    AppendText(gradeText, grade);
    // Only one leading space is dropped; an empty text is left alone.
    if (!gradeText.empty() && gradeText[0] == ' ') gradeText.erase(0, 1);
    out += ",\"grade\":" + std::to_string(game.Grade) + ",\"gradeText\":";
    AppendQuoted(out, gradeText);
    out += ",\"level\":" + std::to_string(game.Level) + ",\"time\":" + std::to_string(ClockFrames(game.Clock));
    char16_t clock[ClockTextCapacity];
    FormatClock(game.Clock, clock);
    out += ",\"timeText\":\"";
    AppendText(out, clock);
    out += "\",\"sections\":[";
    for (int section = 0; section < SectionCount; ++section) {
        if (section > 0) out += ',';
        out += SectionClosed(game, section) ? std::to_string(ClockFrames(game.Sections[section])) : "null";
    }
    out += "],\"bestSections\":[";
    for (int section = 0; section < SectionCount; ++section) {
        if (section > 0) out += ',';
        out += bests.HasSection[section] ? std::to_string(ClockFrames(bests.Section[section])) : "null";
    }
    out += "],\"bestGames\":[";
    for (int section = 0; section < SectionCount; ++section) {
        if (section > 0) out += ',';
        if (!bests.HasSection[section]) {
            out += "null";
            continue;
        }
        // The bests hold an index into the results; the view counts within its setting.
        const size_t within = static_cast<size_t>(
            std::find(order.begin(), order.end(), bests.SectionGame[section]) - order.begin());
        // With order {4, 1, 7}, a best held by result 7 is written as 2.
        out += std::to_string(within);
    }
    out += "]}";
}

}  // namespace

std::string ProgressJson(const std::vector<GameResult>& results) {
    std::string out = "{\"settings\":[";
    bool firstSetting = true;
    for (const std::string& setting : SettingsOf(results)) {
        std::vector<size_t> order;
        for (size_t i = 0; i < results.size(); ++i) {
            if (results[i].Setting == setting) order.push_back(i);
        }
        // Games with equal file names keep their order in results, since the sort is stable.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return results[a].File < results[b].File; });
        if (!firstSetting) out += ',';
        firstSetting = false;
        out += "{\"setting\":";
        AppendQuoted(out, setting);
        out += ",\"games\":[";
        PersonalBests bests;
        for (size_t n = 0; n < order.size(); ++n) {
            // Counted before it is written, so that a game's own sections are already weighed in
            // the bests it shows. The index passed is the one into results, which AppendGame turns
            // into a position in order.
            AddToBests(bests, results[order[n]], order[n]);
            if (n > 0) out += ',';
            AppendGame(out, results[order[n]], bests, order);
        }
        out += "]}";
    }
    out += "]}";
    return out;
}

}  // namespace zirk
