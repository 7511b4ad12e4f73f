/*
 * Keeps the finished games in results_, the level clocks of some of them in paces_ by file name,
 * and in bests_ the bests of the setting now played. Add and LoadPaces fill these from stored
 * lines, Keep adds a game just ended, and Forget and Rename edit them. PaceWanted and FindPace
 * work as a pair: one names a table's first game that has no pace yet, the other works the pace
 * out from that game's record. The JSON is put together from strings without escaping.
 */
#include "platform/web/page_results.h"

#include <algorithm>

#include "results/game_file_name.h"
#include "results/result_line.h"
#include "results/result_text.h"
#include "viewer/record_pace.h"

namespace zirk {
namespace {

// "S4  level 123  03:21:45  score 1234  topout  2026-12-19 05:30:12"
std::string RowOf(const GameResult& game) {
    // The first 19 characters hold the date and time to the second, as in 2026-12-19T05:30:12;
    // anything after them is dropped, and a shorter text is taken whole.
    std::string when = game.When.substr(0, 19);
    std::replace(when.begin(), when.end(), 'T', ' ');
    return GradeText(game.Grade) + "  level " + std::to_string(game.Level) + "  " + ClockText(game.Clock) + "  score " +
           std::to_string(game.Score) + "  " + EndingName(game.End) + "  " + when;
}

// File names and rows hold no quote or backslash: the names are made by the game, the
// rows of digits, letters and spaces.
void AppendGame(std::string& out, const GameResult& game) {
    out += "{\"file\":\"" + game.File + "\",\"row\":\"" + RowOf(game) + "\"}";
}

std::string ClockJson(const GameClock& clock) { return '"' + ClockText(clock) + '"'; }

}  // namespace

std::string IndexRecordJson(const GameResult& game) {
    const std::string gradeText = GradeText(game.Grade);
    // Names, settings and the line hold no quote or backslash: made by the game, of
    // digits, letters, spaces and a few marks.
    std::string out = "{\"file\":\"" + game.File + "\",\"line\":\"" + FormatResultLine(game) + "\",\"date\":\"" +
                      game.When + "\",\"setting\":\"" + game.Setting + "\",\"end\":\"" + EndingName(game.End) +
                      "\",\"grade\":\"" + gradeText + "\",\"gradeIndex\":" + std::to_string(game.Grade) +
                      ",\"level\":" + std::to_string(game.Level) + ",\"score\":" + std::to_string(game.Score) +
                      ",\"time\":" + ClockJson(game.Clock) + ",\"timeFrames\":" + std::to_string(ClockFrames(game.Clock));
    // Both arrays are filled in one pass, so entry n of each is the same section, null in both
    // when it was not closed.
    std::string texts = ",\"sections\":[", frames = ",\"sectionFrames\":[";
    for (int section = 0; section < SectionCount; ++section) {
        if (section > 0) {
            texts += ',';
            frames += ',';
        }
        const bool closed = SectionClosed(game, section);
        texts += closed ? ClockJson(game.Sections[section]) : "null";
        frames += closed ? std::to_string(ClockFrames(game.Sections[section])) : "null";
    }
    return out + texts + ']' + frames + "]}";
}

std::string IndexRecordOfLine(std::string_view line) {
    GameResult game;
    // A line that does not parse gives an empty string, not an empty record.
    if (!ParseResultLine(line, game)) return {};
    return IndexRecordJson(game);
}

void PageResults::Add(std::string_view lines) {
    while (!lines.empty()) {
        const size_t end = lines.find('\n');
        GameResult result;
        if (ParseResultLine(lines.substr(0, end), result)) {
            result.When = WhenOfFileName(result.File);
            results_.push_back(std::move(result));
        }
        // "a\nb" gives "a" and leaves "b"; the next find returns npos, substr(0, npos) takes all
        // of "b", and the empty view ends the loop.
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    }
    // Worked out once after all lines are in, even when none of them parsed.
    bests_ = BestsOf(results_, setting_);
}

void PageResults::GameStarted(std::string_view setting) {
    setting_ = setting;
    bests_ = BestsOf(results_, setting_);
}

const LevelClocks& PageResults::BestPace() const {
    // Asked for every panel drawn: nothing allocated.
    const size_t first = FirstOfTable(results_, setting_);
    // FirstOfTable gives results_.size() when the setting has no game to offer, which must not be
    // used as an index. A first game without a pace ends in None() as well.
    const auto found = first == results_.size() ? paces_.end() : paces_.find(results_[first].File);
    return found == paces_.end() ? LevelClocks::None() : found->second;
}

void PageResults::LoadPaces(std::string_view lines) {
    while (!lines.empty()) {
        const size_t end = lines.find('\n');
        std::string file;
        LevelClocks clocks;
        // A later line for the same file replaces the earlier one.
        if (ParsePaceLine(lines.substr(0, end), file, clocks)) paces_[file] = clocks;
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    }
}

void PageResults::Forget(std::string_view file) {
    const auto same = std::find_if(results_.begin(), results_.end(),
                                   [&](const GameResult& kept) { return kept.File == file; });
    if (same == results_.end()) return;
    results_.erase(same);
    // The erased game may have held a best, and the games after it have moved down by one, so the
    // bests are worked out again.
    bests_ = BestsOf(results_, setting_);
}

bool PageResults::Rename(std::string_view file, std::string_view newFile) {
    if (!IsGameFileName(newFile)) return false;
    for (GameResult& kept : results_) {
        if (kept.File != file) continue;
        kept.File = newFile;
        kept.When = WhenOfFileName(newFile);
        // Paces are keyed by file name, so one left under the old name would not be found through
        // the renamed game.
        const auto pace = paces_.find(std::string(file));
        if (pace != paces_.end()) {
            paces_[std::string(newFile)] = pace->second;
            paces_.erase(pace);
        }
        return true;
    }
    return false;
}

// The pointer leads into results_, so it must not be held across Add, Keep or Forget, which can
// move or remove the games.
const GameResult* PageResults::Find(std::string_view file) const {
    // The newest first: the game just kept is the one asked about.
    for (auto kept = results_.rbegin(); kept != results_.rend(); ++kept) {
        if (kept->File == file) return &*kept;
    }
    return nullptr;
}

std::string PageResults::PaceLineOf(std::string_view file) const {
    const auto pace = paces_.find(std::string(file));
    return pace == paces_.end() ? std::string() : FormatPaceLine(file, pace->second);
}

std::string PageResults::PaceWanted() const {
    for (const std::string& setting : SettingsOf(results_)) {
        const size_t first = FirstOfTable(results_, setting);
        // Asks paces_ only whether there is an entry, so a cleared one counts as present.
        if (first != results_.size() && paces_.count(results_[first].File) == 0) return results_[first].File;
    }
    return {};
}

std::string PageResults::FindPace(std::string_view file, std::string_view record) {
    // Makes the entry before the record is read, and it stays there whether or not that works.
    LevelClocks& clocks = paces_[std::string(file)];
    if (!PaceOfRecord(record, clocks)) {
        // Drops whatever was filled in before the failure. The empty entry remains, so PaceWanted
        // does not name this file again and a caller asking in a loop moves on to the next table.
        clocks.Clear();
        return {};
    }
    return FormatPaceLine(file, clocks);
}

std::string PageResults::IndexRecordOf(std::string_view file) const {
    const GameResult* game = Find(file);
    return game == nullptr ? std::string() : IndexRecordJson(*game);
}

bool PageResults::Keep(const PlayerState& player, GameEnding end, const GameIdentity& identity, uint32_t frames,
                       std::string_view record, std::string_view file, std::string& line, std::string& newBests) {
    // A game that never left Ready was never played.
    if (player.Phase == GamePhase::Ready || !IsGameFileName(file)) return false;
    GameResult result = ResultOfPlayer(player, end, identity, frames);
    result.File = file;
    result.When = WhenOfFileName(file);
    line = FormatResultLine(result);
    // A game kept again (put away, then ended) replaces its earlier keeping.
    const auto same = std::find_if(results_.begin(), results_.end(),
                                   [&](const GameResult& kept) { return kept.File == file; });
    // Must come before the bests are taken below, or the game would be measured against its own
    // earlier keeping.
    if (same != results_.end()) results_.erase(same);
    const KeyScriptParse parsed = ParseKeyScript(record);
    // The bests are those without this game, as it joins results_ only afterwards. A record that
    // does not parse is treated as one with keys pressed.
    newBests = NewBestsLine(BestsOf(results_, result.Setting), result, !parsed.Ok || AnyKeyPressed(parsed.Script));
    // Copied because the move on the next line leaves result.Setting unspecified, and the ranking
    // below still needs it.
    const std::string setting = result.Setting;
    results_.push_back(std::move(result));
    // These follow setting_, which need not be the setting of the game just kept.
    bests_ = BestsOf(results_, setting_);
    const std::vector<size_t> first = RankedGames(results_, setting, 1);
    LevelClocks clocks;
    // Ranked with the new game included, so its pace is stored only when it now leads its
    // setting's table. A failed parse or pace leaves paces_ as it was.
    if (!first.empty() && results_[first[0]].File == file && parsed.Ok && PaceOfScript(parsed.Script, clocks)) {
        paces_[std::string(file)] = clocks;
    }
    return true;
}

std::string PageResults::ListJson() const {
    std::string out = "{\"tables\":[";
    bool firstTable = true;
    for (const std::string& setting : SettingsOf(results_)) {
        if (!firstTable) out += ',';
        firstTable = false;
        out += "{\"setting\":\"" + setting + "\",\"games\":[";
        bool first = true;
        for (const size_t i : RankedGames(results_, setting, TableLength)) {
            if (!first) out += ',';
            first = false;
            AppendGame(out, results_[i]);
        }
        out += "]}";
    }
    out += "],\"recent\":[";
    std::vector<size_t> order(results_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Newest first across all settings, going by file name. Only indexes are sorted, so results_
    // keeps its order and the indexes into it stay good.
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return results_[a].File > results_[b].File; });
    for (size_t i = 0; i < order.size() && i < RecentLength; ++i) {
        if (i > 0) out += ',';
        AppendGame(out, results_[order[i]]);
    }
    out += "]}";
    return out;
}

}  // namespace zirk
