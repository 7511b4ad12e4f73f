/*
 * Ranks finished games and turns them into the scores table, the personal bests and the choice of
 * a replay. Games are handled as indexes into the caller's results, so an index holds only while
 * that vector is unchanged. One ordering, RanksAbove, decides every table, and bests are folded in
 * one game at a time, which lets the same step build a table's bests and test a single new game.
 * The printed table and the replay choice walk settings and ranks alike, so a number read from one
 * finds the same game in the other.
 */
#include "results/best_results.h"

#include <algorithm>

#include "host/report.h"
#include "results/result_text.h"

namespace zirk {
namespace {

// Shared by ScoresOrder and ScoresText: with different limits the printed numbers would pick other
// games.
constexpr size_t ScoresShown = 10;

// Cuts a time to the second: "2024-05-06T07:08:09.123Z" becomes "2024-05-06 07:08:09". Text under
// 19 characters, an empty one included, passes unchanged, as substr throws when it starts past the
// end.
std::string ShortWhen(const std::string& when) {
    return when.size() < 19 ? when : when.substr(0, 10) + ' ' + when.substr(11, 8);
}

}  // namespace

bool RanksAbove(const GameResult& a, const GameResult& b) {
    if (a.Grade != b.Grade) return a.Grade > b.Grade;
    if (a.Level != b.Level) return a.Level > b.Level;
    const uint32_t aTime = ClockFrames(a.Clock), bTime = ClockFrames(b.Clock);
    if (aTime != bTime) return aTime < bTime;
    // File names start with the time, so the smaller name is the earlier game. This also settles
    // ties for std::sort, which does not keep equal elements in order.
    return a.File < b.File;
}

std::vector<size_t> RankedGames(const std::vector<GameResult>& results, std::string_view setting, size_t limit) {
    std::vector<size_t> ranked;
    for (size_t i = 0; i < results.size(); ++i) {
        if (results[i].Setting == setting) ranked.push_back(i);
    }
    std::sort(ranked.begin(), ranked.end(), [&](size_t a, size_t b) { return RanksAbove(results[a], results[b]); });
    // Only ever shrinks: resizing a shorter list up to limit would fill it with index 0, a game
    // that may not belong here.
    if (ranked.size() > limit) ranked.resize(limit);
    return ranked;
}

size_t FirstOfTable(const std::vector<GameResult>& results, std::string_view setting) {
    // results.size() stands for "none yet" during the scan, and is what the caller gets if no game
    // matches.
    size_t first = results.size();
    for (size_t i = 0; i < results.size(); ++i) {
        if (results[i].Setting == setting && (first == results.size() || RanksAbove(results[i], results[first]))) first = i;
    }
    return first;
}

size_t LastEnded(const std::vector<GameResult>& results) {
    size_t last = results.size();
    for (size_t i = 0; i < results.size(); ++i) {
        // Names have fixed-width digits, so comparing them as text compares their times.
        if (last == results.size() || results[i].File > results[last].File) last = i;
    }
    return last;
}

std::vector<std::string> SettingsOf(const std::vector<GameResult>& results) {
    std::vector<std::string> settings;
    for (const GameResult& result : results) {
        if (std::find(settings.begin(), settings.end(), result.Setting) == settings.end()) {
            settings.push_back(result.Setting);
        }
    }
    std::sort(settings.begin(), settings.end());  // "" sorts first
    return settings;
}

// Ranks above the table's first game: of equal games the earlier keeps its place, and the
// first is always the earlier of the two.
bool RanksAboveTop(const PersonalBests& bests, const GameResult& game) {
    if (!bests.HasTop) return true;
    if (game.Grade != bests.TopGrade) return game.Grade > bests.TopGrade;
    if (game.Level != bests.TopLevel) return game.Level > bests.TopLevel;
    return ClockFrames(game.Clock) < bests.TopFrames;
}

void AddToBests(PersonalBests& bests, const GameResult& game, size_t index) {
    // The three Top values change together because they describe one game; the bests below may
    // each come from a different game.
    if (RanksAboveTop(bests, game)) {
        bests.HasTop = true;
        bests.TopGrade = game.Grade;
        bests.TopLevel = game.Level;
        bests.TopFrames = ClockFrames(game.Clock);
    }
    if (!bests.HasGrade || game.Grade > bests.Grade) {
        bests.HasGrade = true;
        bests.Grade = game.Grade;
    }
    // A clock counts as a time only once the game reached LevelCap; otherwise a short, early loss
    // would be the quickest.
    if (game.Level >= LevelCap && (!bests.HasTime || ClockFrames(game.Clock) < ClockFrames(bests.Time))) {
        bests.HasTime = true;
        bests.Time = game.Clock;
    }
    for (int section = 0; section < SectionCount; ++section) {
        if (!SectionClosed(game, section)) continue;
        // Strictly less, so of equal section clocks the game added first keeps the best and its
        // index.
        if (!bests.HasSection[section] || ClockFrames(game.Sections[section]) < ClockFrames(bests.Section[section])) {
            bests.HasSection[section] = true;
            bests.Section[section] = game.Sections[section];
            bests.SectionGame[section] = index;
        }
    }
}

PersonalBests BestsOf(const std::vector<GameResult>& results, std::string_view setting) {
    PersonalBests bests;
    for (size_t i = 0; i < results.size(); ++i) {
        // Passes the index into all results, not the place within the setting, since ScoresText
        // looks the game up by it.
        if (results[i].Setting == setting) AddToBests(bests, results[i], i);
    }
    return bests;
}

std::string NewBestsLine(const PersonalBests& before, const GameResult& game, bool keysPressed) {
    if (!keysPressed) return {};
    // Works on a copy, so that before stays as it was for the comparisons below. The index 0 is a
    // filler: SectionGame is not read here.
    PersonalBests after = before;
    AddToBests(after, game, 0);
    std::string parts;
    const auto part = [&](const std::string& text) { parts += (parts.empty() ? "" : "; ") + text; };
    // HasGrade is compared too, as a first game with grade 0 leaves the number unchanged yet sets
    // a best.
    if (after.Grade != before.Grade || after.HasGrade != before.HasGrade) {
        part("grade " + GradeText(game.Grade));
    } else if (RanksAboveTop(before, game)) {
        part("first place, level " + std::to_string(game.Level));
    }
    // The time differs only when this game set it, so game.Clock is the new best.
    if (after.HasTime && (!before.HasTime || ClockFrames(after.Time) != ClockFrames(before.Time))) {
        part("time " + ClockText(game.Clock));
    }
    std::string sections;
    for (int section = 0; section < SectionCount; ++section) {
        const bool improved = after.HasSection[section] &&
                              (!before.HasSection[section] ||
                               ClockFrames(after.Section[section]) != ClockFrames(before.Section[section]));
        if (improved) sections += (sections.empty() ? "" : ", ") + std::to_string(section + 1);
    }
    // A comma means at least two sections: "3" gives "section 3", "3, 4" gives "sections 3, 4".
    if (!sections.empty()) part((sections.find(',') == std::string::npos ? "section " : "sections ") + sections);
    return parts.empty() ? std::string() : "New best: " + parts;
}

// With 12 default games and 3 of one practice setting, the list has 13 entries, and number 11 is
// the best practice game.
std::vector<size_t> ScoresOrder(const std::vector<GameResult>& results) {
    std::vector<size_t> order;
    for (const std::string& setting : SettingsOf(results)) {
        const std::vector<size_t> ranked = RankedGames(results, setting, ScoresShown);
        order.insert(order.end(), ranked.begin(), ranked.end());
    }
    return order;
}

bool IsReplayChoice(std::string_view word) {
    if (word == "best" || word == "last") return true;
    // Nine digits at most keep the number within a 32-bit unsigned long, so std::stoul in
    // ChooseReplay cannot overflow; a longer run of digits is taken as a file.
    return !word.empty() && word.size() <= 9 && std::all_of(word.begin(), word.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
}

// Expects a word that IsReplayChoice accepted: past "last" and "best" it is read as a non-empty
// run of digits.
bool ChooseReplay(const std::vector<GameResult>& results, std::string_view word, size_t& chosen, std::string& error) {
    if (results.empty()) {
        error = "no game has been kept yet";
        return false;
    }
    if (word == "last") {
        chosen = LastEnded(results);
        return true;
    }
    if (word == "best") {
        const std::vector<size_t> ranked = RankedGames(results, "", 1);
        if (ranked.empty()) {
            error = "no game of the default game has been kept yet (only practice games)";
            return false;
        }
        chosen = ranked[0];
        return true;
    }
    if (word[0] == '0') {
        error = "--replay " + std::string(word) + ": a game's number is written as the scores list it, without a leading zero";
        return false;
    }
    const std::vector<size_t> order = ScoresOrder(results);
    const unsigned long number = std::stoul(std::string(word));
    // The list counts from 1, so number - 1 below is in range only after this check.
    if (number < 1 || number > order.size()) {
        error = "--replay " + std::string(word) + ": the scores list games 1 to " + std::to_string(order.size());
        return false;
    }
    chosen = order[number - 1];
    return true;
}

std::string ScoresText(const std::vector<GameResult>& results) {
    if (results.empty()) return "No games kept yet: play one, and it is kept here.\n";
    std::string text;
    // Runs on through all the settings' tables instead of restarting, which keeps each number
    // unique and equal to its place in ScoresOrder.
    size_t number = 0;
    for (const std::string& setting : SettingsOf(results)) {
        if (!text.empty()) text += '\n';
        text += setting.empty() ? "Best games\n" : "Best games, " + setting + "\n";
        text += "  #  grade  level  time      score   medals  ended     when (UTC)\n";
        for (const size_t i : RankedGames(results, setting, ScoresShown)) {
            const GameResult& game = results[i];
            std::string medals;
            // The medal is an index into the four characters: 0 gives "-", 1 "B", 2 "S", 3 "G". It
            // must not exceed 3.
            for (const uint8_t medal : game.Medals) medals += "-BSG"[medal];
            text += Right(std::to_string(++number), 3) + "  " + Padded(Right(GradeText(game.Grade), 2), 5) + "  " +
                    Right(std::to_string(game.Level), 5) + "  " + ClockText(game.Clock) + "  " +
                    Right(std::to_string(game.Score), 6) + "  " + medals + "  " + Padded(EndingName(game.End), 8) +
                    "  " + ShortWhen(game.When) + "\n";
        }
        // Taken over all games of the setting, so a best section may belong to a game below the
        // ten listed.
        const PersonalBests bests = BestsOf(results, setting);
        text += "\nBest sections\n  section   levels    time      when (UTC)\n";
        bool any = false;
        for (int section = 0; section < SectionCount; ++section) {
            if (!bests.HasSection[section]) continue;
            any = true;
            const uint16_t first = static_cast<uint16_t>(section * SectionLevels);
            // The last section runs up to LevelCap itself; the others stop one level before the
            // next begins.
            const uint16_t last = static_cast<uint16_t>(section + 1 == SectionCount ? LevelCap : first + SectionLevels - 1);
            text += "  " + Right(std::to_string(section + 1), 7) + "   " + Right(std::to_string(first), 3) + "-" +
                    Right(std::to_string(last), 3) + "   " + ClockText(bests.Section[section]) + "  " +
                    ShortWhen(results[bests.SectionGame[section]].When) + "\n";
        }
        if (!any) text += "  none closed yet\n";
    }
    return text;
}

}  // namespace zirk
