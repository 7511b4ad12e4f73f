#include "platform/store/game_store.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/store/line_mend.h"
#include "platform/store/replayed_result.h"
#include "results/game_file_name.h"
#include "results/result_line.h"

namespace zirk {

bool GameStore::Open(std::string& error) {
    open_ = false;
    if (!store::DataFolder(folder_, error)) return false;
    if (!store::MakePrivateFolder(folder_, error) || !store::MakePrivateFolder(GamesFolder(), error)) return false;
    open_ = true;
    return true;
}

bool GameStore::Load(std::vector<GameResult>& results, std::vector<std::string>& notes, bool replayAll) {
    results.clear();
    if (!open_) return false;
    std::string error;
    store::FolderLock lock;
    // Without the lock the index is still read, but not written: another game may be adding to it.
    std::string lockError;
    const bool locked = lock.Take(LockPath(), lockError);

    bool changed = replayAll;
    std::string text;
    bool missing = false;
    if (!store::ReadWholeFile(IndexPath(), IndexLimit, text, missing, error)) {
        changed = true;
        if (!missing) notes.push_back(error + " (made again from the games)");
    }
    std::set<std::string> listed;
    // A rebuild plays every game again, and holds each against the line it had.
    std::map<std::string, GameResult> indexed;
    {
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            GameResult result;
            // A line without its line break is the torn end of a write that never finished.
            if (end != std::string::npos && ParseResultLine(std::string_view(text).substr(start, end - start), result) &&
                listed.insert(result.File).second) {
                if (replayAll) {
                    indexed.emplace(result.File, std::move(result));
                } else {
                    results.push_back(std::move(result));
                }
            } else {
                changed = true;
            }
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }

    std::vector<std::string> names;
    if (!store::ListFolder(GamesFolder(), names, error)) {
        notes.push_back(error);
        return false;
    }
    std::sort(names.begin(), names.end());
    std::set<std::string> present;
    for (const std::string& name : names) {
        if (store::IsStaleTemporary(name)) {
            store::RemoveFile(GamePath(name));
            continue;
        }
        if (!IsGameFileName(name)) continue;
        present.insert(name);
        if (!replayAll && listed.count(name) != 0) continue;
        std::string script;
        GameResult result;
        std::string problem;
        if (store::ReadWholeFile(GamePath(name), GameFileLimit, script, missing, problem) &&
            ReplayedResult(script, name, result, problem)) {
            const auto line = indexed.find(name);
            if (line != indexed.end() && !SamePlay(result, line->second)) {
                std::string note;
                MendAgainstLine(GamePath(name), script, line->second, result, note);
                notes.push_back(note);
            }
            results.push_back(std::move(result));
            changed = true;
            continue;
        }
        if (missing) continue;
        const std::string damagedFolder = folder_ + store::PathSeparator + "damaged";
        const std::string aside = damagedFolder + store::PathSeparator + name;
        std::string moveError;
        if (store::MakePrivateFolder(damagedFolder, moveError) && store::MoveNoReplace(GamePath(name), aside, moveError)) {
            notes.push_back("the game file " + name + " is damaged (" + problem + "): moved to " + aside);
        } else {
            notes.push_back("the game file " + name + " is damaged (" + problem + ") and could not be moved aside: " +
                            moveError);
        }
    }
    const size_t before = results.size();
    results.erase(std::remove_if(results.begin(), results.end(),
                                 [&](const GameResult& result) { return present.count(result.File) == 0; }),
                  results.end());
    if (results.size() != before) changed = true;
    std::sort(results.begin(), results.end(),
              [](const GameResult& a, const GameResult& b) { return a.File < b.File; });

    if (changed && !locked) notes.push_back("the results index was not mended: " + lockError);
    if (changed && locked) {
        std::string index;
        for (const GameResult& result : results) index += FormatResultLine(result) + '\n';
        if (!store::ReplaceWhole(IndexPath(), index, error)) notes.push_back(error + " (the results were not saved)");
    }
    return true;
}

bool GameStore::StartGameFile(store::StreamFile& file, std::string& error) {
    if (!open_) return false;
    return file.Open(GamePath(store::TemporaryName("game")), true, error);
}

void GameStore::DropGameFile(store::StreamFile& file) {
    std::string ignored;
    const std::string path = file.Path();
    file.Close(ignored);
    if (!path.empty()) store::RemoveFile(path);
}

bool GameStore::KeepGame(store::StreamFile& file, GameResult& result, std::string& error) {
    const std::string temporary = file.Path();
    result.File.clear();
    if (!file.Close(error)) {
        store::RemoveFile(temporary);
        return false;
    }
    // The game's name and its line appear together under the lock: a Load in between would
    // find the game without its line, add one, and then this line would be a second.
    // Without the lock the game is still kept: the next Load mends a line written twice.
    store::FolderLock lock;
    lock.Take(LockPath(), error);
    // Two games that end in the same millisecond: the later takes the next free one.
    bool kept = false;
    std::string name;
    for (uint32_t later = 0; later < 1000 && !kept; ++later) {
        name = store::TimeStem(later) + ".keys";
        kept = store::MoveNoReplace(temporary, GamePath(name), error);
    }
    if (!kept) {
        store::RemoveFile(temporary);
        return false;
    }
    result.File = name;
    error.clear();
    return store::AppendOnce(IndexPath(), FormatResultLine(result) + '\n', error);
}

}  // namespace zirk
