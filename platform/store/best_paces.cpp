/*
 * Keeps a map from game file to level clocks in step with the first game of each setting's table.
 * Load fills the map from the saved lines and plays the records of bests that have none; GameKept
 * updates it after a game joins the results, and both write the file through Save. Of and
 * OtherThan look paces up without changing the map. The map holds no settings: the results list
 * passed in decides which file is a setting's best, so it should be the list the map was last
 * brought in step with.
 */
#include "platform/store/best_paces.h"

#include <algorithm>
#include <iterator>

#include "results/best_results.h"
#include "viewer/record_pace.h"

namespace zirk {
namespace {

// Ten settings' lines of a game to 999 are well under this.
constexpr size_t PaceFileLimit = 1u << 20;

// The first game of each setting's table.
std::vector<std::string> BestFiles(const std::vector<GameResult>& results) {
    std::vector<std::string> files;
    for (const std::string& setting : SettingsOf(results)) {
        const std::vector<size_t> first = RankedGames(results, setting, 1);
        if (!first.empty()) files.push_back(results[first[0]].File);
    }
    return files;
}

}  // namespace

std::string BestPaces::PacePath(const GameStore& store) { return store.Folder() + store::PathSeparator + "pace.txt"; }

void BestPaces::Load(const GameStore& store, const std::vector<GameResult>& results, std::vector<std::string>& notes) {
    paces_.clear();
    if (!store.IsOpen()) return;
    std::string text, error;
    bool missing = false;
    bool changed = false;
    std::map<std::string, LevelClocks> read;
    if (store::ReadWholeFile(PacePath(store), PaceFileLimit, text, missing, error)) {
        size_t start = 0;
        while (start < text.size()) {
            std::string file;
            LevelClocks clocks;
            const size_t lineEnd = text.find('\n', start);
            // A last piece without its line break is dropped even if it would parse, as it may be
            // the torn end of a write.
            if (lineEnd != std::string::npos &&
                ParsePaceLine(std::string_view(text).substr(start, lineEnd - start), file, clocks)) {
                read[file] = clocks;
            } else {
                changed = true;
            }
            if (lineEnd == std::string::npos) break;
            start = lineEnd + 1;
        }
    } else {
        changed = true;
        // A missing file is made without a word; one that exists but can't be read also leaves a
        // note.
        if (!missing) notes.push_back(error + " (made again from the best games)");
    }
    for (const std::string& file : BestFiles(results)) {
        const auto found = read.find(file);
        if (found != read.end()) {
            paces_[file] = found->second;
            continue;
        }
        changed = true;
        std::string script;
        LevelClocks clocks;
        // A record that can't be read or played leaves its setting without an entry, and Of then
        // answers None for it.
        if (store::ReadWholeFile(store.GamePath(file), GameStore::GameFileLimit, script, missing, error) &&
            PaceOfRecord(script, clocks)) {
            paces_[file] = clocks;
        }
    }
    // Finds lines whose game is no longer a best: with 3 lines read and 2 of them bests, 2 != 3
    // and the file is written again. Bests without a line have set changed already.
    if (paces_.size() != read.size()) changed = true;
    if (paces_.empty() && read.empty() && missing) changed = false;  // nothing to keep yet
    if (changed && !Save(store, error)) notes.push_back(error + " (the best games' pace was not saved)");
}

// The reference may point into paces_, so copy the clocks if they must outlast the next Load or
// GameKept.
const LevelClocks& BestPaces::Of(const std::vector<GameResult>& results, std::string_view setting) const {
    const size_t first = FirstOfTable(results, setting);
    if (first == results.size()) return LevelClocks::None();
    const auto found = paces_.find(results[first].File);
    return found == paces_.end() ? LevelClocks::None() : found->second;
}

void BestPaces::GameKept(const GameStore& store, const std::vector<GameResult>& results, const GameResult& game,
                         const KeyScript& script, std::vector<std::string>& problems) {
    const std::vector<size_t> first = RankedGames(results, game.Setting, 1);
    // Needs results to hold the game already; any place but the first leaves map and file as they
    // are.
    if (first.empty() || results[first[0]].File != game.File) return;
    LevelClocks clocks;
    if (!PaceOfScript(script, clocks)) return;
    // The best game before this one is a best no longer.
    const std::vector<std::string> bests = BestFiles(results);
    for (auto at = paces_.begin(); at != paces_.end();) {
        // erase returns the next entry, so the loop never steps from an erased one.
        at = std::find(bests.begin(), bests.end(), at->first) == bests.end() ? paces_.erase(at) : std::next(at);
    }
    paces_[game.File] = clocks;
    std::string error;
    if (!Save(store, error)) problems.push_back(error + " (the best game's pace was not saved)");
}

const LevelClocks& BestPaces::OtherThan(const GameStore& store, const std::vector<GameResult>& results,
                                        std::string_view setting, const ReplayOptions& watched,
                                        LevelClocks& played) const {
    const auto sameGame = [&](const KeyScript& kept) {
        // Equal run counts also keep the index into watched.Script in range below.
        if (kept.Seed != watched.Identity.Seed || kept.Runs.size() != watched.Script.size()) return false;
        for (size_t i = 0; i < kept.Runs.size(); ++i) {
            const ScriptRun &a = kept.Runs[i], &b = watched.Script[i];
            if (a.Keys != b.Keys || a.Escape != b.Escape || a.Frames != b.Frames) return false;
        }
        return true;
    };
    // Two places are enough: when the first is the watched game itself, the second is its rival.
    for (const size_t game : RankedGames(results, setting, 2)) {
        std::string text, error;
        bool missing = false;
        if (!store::ReadWholeFile(store.GamePath(results[game].File), GameStore::GameFileLimit, text, missing, error)) {
            continue;
        }
        const KeyScriptParse kept = ParseKeyScript(text);
        if (!kept.Ok || !kept.Script.HasSeed || sameGame(kept.Script)) continue;
        const LevelClocks& best = Of(results, setting);
        // The best's stored pace saves playing its record; otherwise the clocks go into played,
        // which the caller must keep as long as the returned reference.
        if (game == FirstOfTable(results, setting) && best.Any) return best;
        if (PaceOfScript(kept.Script, played)) return played;
    }
    return LevelClocks::None();
}

bool BestPaces::Save(const GameStore& store, std::string& error) const {
    std::string text;
    for (const auto& [file, clocks] : paces_) text += FormatPaceLine(file, clocks) + '\n';
    return store::ReplaceWhole(PacePath(store), text, error);
}

}  // namespace zirk
