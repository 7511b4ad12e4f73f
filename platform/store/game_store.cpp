#include "platform/store/game_store.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/store/line_mend.h"
#include "platform/store/replayed_result.h"
#include "results/game_file_name.h"
#include "results/result_line.h"
#include "platform/store/results_summary.h"

namespace zirk {
namespace {

constexpr std::string_view CutShortPrefix = ".game-";
constexpr std::string_view TemporarySuffix = ".tmp";
// Two games that end in the same millisecond: the later takes the next free one.
constexpr uint32_t NamesTried = 1000;
// More than any index line: enough to read the line at a known offset.
constexpr size_t LineRead = 1024;
constexpr size_t SummaryLimit = 1u << 20;

bool IsCutShortName(const std::string& name) {
    return name.size() > CutShortPrefix.size() + TemporarySuffix.size() && name.starts_with(CutShortPrefix) &&
           name.ends_with(TemporarySuffix);
}

bool ByFile(const GameResult& a, const GameResult& b) { return a.File < b.File; }

void CallWaiting(void* context) {
    const GameStore& store = *static_cast<const GameStore*>(context);
    if (store.Waiting != nullptr) store.Waiting(store);
}

}  // namespace

void GameStore::SetFileCheck(GameResult& result, const std::string& text) {
    result.HasFileCheck = true;
    result.FileSize = text.size();
    result.FileHash = store::HashBytes(store::FileHashStart, text.data(), text.size());
}

bool GameStore::MatchesItsLine(const GameResult& result, const std::string& text) {
    return !result.HasFileCheck ||
           (result.FileSize == text.size() &&
            result.FileHash == store::HashBytes(store::FileHashStart, text.data(), text.size()));
}

void GameStore::SayWaiting(const GameStore& store) {
    std::fprintf(stderr, "zirk: waiting for another zirk to let go of %s ...\n", store.Folder().c_str());
}

void GameStore::SayProgress(size_t played, size_t total) {
    std::fprintf(stderr, "\rzirk: making the results index again: %zu of %zu games played%s", played, total,
                 played == total ? "\n" : "");
}

bool GameStore::SayRebuildProgress(size_t played, size_t total) {
    SayProgress(played, total);
    return true;
}

bool GameStore::Open(std::string& error) {
    open_ = false;
    if (!store::DataFolder(folder_, error)) return false;
    if (!store::MakePrivateFolder(folder_, error)) return false;
    for (const std::string& folder : {GamesFolder(), PlayingFolder(), UnindexedFolder()}) {
        if (!store::MakePrivateFolder(folder, error, false)) return false;
    }
    open_ = true;
    return true;
}

bool GameStore::WriteSummary(const ResultsSummary& summary, std::string& error) {
    return store::ReplaceWhole(SummaryPath(), FormatSummary(summary), error);
}

bool GameStore::AppendLine(GameResult& result, ResultsSummary* summary, std::string& error) {
    result.When = WhenOfFileName(result.File);
    if (!store::AppendOnce(IndexPath(), FormatResultLine(result) + '\n', error)) return false;
    if (summary != nullptr) {
        std::vector<GameResult>& results = summary->Results;
        results.insert(std::upper_bound(results.begin(), results.end(), result, ByFile), result);
        results = SummaryOf(results);
        bool missing = false;
        store::SizeOfFile(IndexPath(), summary->IndexBytes, missing);
        ++summary->Games;
    }
    return true;
}

void GameStore::MoveAside(const std::string& path, const std::string& name, const std::string& problem,
                          std::vector<std::string>& notes) {
    std::string moveError;
    bool moved = store::MakePrivateFolder(DamagedFolder(), moveError, false);
    std::string aside;
    for (uint32_t later = 0; moved && later < NamesTried; ++later) {
        // A name already there is another damaged file: this one goes beside it.
        aside = DamagedFolder() + store::PathSeparator + (later == 0 ? name : std::to_string(later) + "-" + name);
        if (store::MoveNoReplace(path, aside, moveError)) break;
        if (later + 1 == NamesTried) moved = false;
    }
    if (moved) {
        notes.push_back("the game file " + name + " is damaged (" + problem + "): moved to " + aside);
    } else {
        notes.push_back("the game file " + name + " is damaged (" + problem + ") and could not be moved aside: " +
                        moveError);
    }
}

void GameStore::KeepGamesCutShort(const std::string& folder, ResultsSummary* summary, std::vector<std::string>& notes) {
    std::vector<std::string> names;
    std::string error;
    if (!store::ListFolder(folder, names, error)) return;
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = folder + store::PathSeparator + name;
        store::FolderLock claim;
        // A game still played holds its file's lock, in whatever process or machine.
        if (!IsCutShortName(name) || !claim.TakeIfFree(path)) continue;
        std::string text;
        bool missing = false;
        if (!store::ReadWholeFile(path, GameFileLimit, text, missing, error)) continue;
        GameResult result;
        std::string problem;
        bool played = ReplayedResult(text, "", result, problem);
        // A write cut short by a kill: the game up to its last whole line.
        const size_t lastLine = text.rfind('\n');
        bool cut = false;
        if (!played && lastLine != std::string::npos && lastLine + 1 < text.size()) {
            text.resize(lastLine + 1);
            cut = played = ReplayedResult(text, "", result, problem);
        }
        // As the game itself does with one never started: nothing to keep.
        if (text.empty() || (!played && problem == "a game that never started")) {
            store::RemoveFile(path);
            continue;
        }
        const std::string stem = store::ModifiedStem(path);
        if (!played) {
            MoveAside(path, stem + ".keys", "a game cut short that does not play: " + problem, notes);
            continue;
        }
        bool kept = false;
        for (uint32_t later = 0; later < NamesTried && !kept; ++later) {
            result.File = store::ModifiedStem(path, later) + ".keys";
            kept = cut ? store::WriteNewFile(GamePath(result.File), text, error)
                       : store::MoveNoReplace(path, GamePath(result.File), error);
        }
        if (!kept) {
            notes.push_back("a game cut short in " + path + " could not be kept: " + error);
            continue;
        }
        if (cut) store::RemoveFile(path);
        SetFileCheck(result, text);
        notes.push_back("a game cut short (its zirk was stopped) is kept as " + result.File);
        if (!AppendLine(result, summary, error)) notes.push_back(error + " (its line is made again next time)");
    }
}

void GameStore::IndexUnindexed(ResultsSummary* summary, std::vector<std::string>& notes) {
    std::vector<std::string> names;
    std::string error;
    if (!store::ListFolder(UnindexedFolder(), names, error)) return;
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string marker = UnindexedFolder() + store::PathSeparator + name;
        if (!IsGameFileName(name)) continue;
        std::string offsetText, text, problem;
        bool missing = false;
        store::ReadWholeFile(marker, LineRead, offsetText, missing, error);
        if (!store::ReadWholeFile(GamePath(name), GameFileLimit, text, missing, problem)) {
            if (missing) store::RemoveFile(marker);  // a keep that stopped before its rename
            continue;
        }
        // A keep that stopped after its line: the line is where the marker says.
        if (!offsetText.empty()) {
            std::string line;
            GameResult there;
            const uint64_t offset = std::strtoull(offsetText.c_str(), nullptr, 10);
            if (store::ReadPart(IndexPath(), offset, LineRead, line) && ParseResultLine(line.substr(0, line.find('\n')), there) &&
                there.File == name) {
                store::RemoveFile(marker);
                continue;
            }
        }
        GameResult result;
        if (!ReplayedResult(text, name, result, problem)) {
            MoveAside(GamePath(name), name, problem, notes);
            store::RemoveFile(marker);
            continue;
        }
        SetFileCheck(result, text);
        // The marker says where this line goes now, so that a start killed after the append
        // finds it there and adds no second one.
        uint64_t indexBytes = 0;
        bool indexMissing = false;
        if (store::SizeOfFile(IndexPath(), indexBytes, indexMissing) || indexMissing) {
            std::string markerError;  // an old offset at worst: the window this closes
            store::ReplaceWhole(marker, std::to_string(indexBytes), markerError);
        }
        if (AppendLine(result, summary, error)) store::RemoveFile(marker);
    }
}

bool GameStore::Load(std::vector<GameResult>& results, std::vector<std::string>& notes, bool replayAll) {
    results.clear();
    gamesKept_ = 0;
    rebuilding_ = false;
    if (!open_) return false;
    store::FolderLock lock;
    // Without the lock the index is still read, but not written: another game may be adding to it.
    std::string lockError;
    const bool locked = lock.Take(LockPath(), StartWait, lockError, &CallWaiting, this, WaitingLineAfter);
    std::string left, unread;
    bool none = false;
    // What a rebuild that ended in the background had to say.
    if (locked && store::ReadWholeFile(NotesPath(), SummaryLimit, left, none, unread)) {
        for (size_t start = 0, end; (end = left.find('\n', start)) != std::string::npos; start = end + 1) {
            notes.push_back(left.substr(start, end - start));
        }
        store::RemoveFile(NotesPath());
    }
    if (locked && RebuildPending()) {
        lock.Release();
        return AwaitRebuild(results, notes);
    }
    if (replayAll) return Mend(results, notes, true, lock, lockError);

    ResultsSummary summary;
    std::string text, error;
    bool missing = false;
    uint64_t indexBytes = 0;
    bool fresh = store::ReadWholeFile(SummaryPath(), SummaryLimit, text, missing, error) &&
                 ParseSummary(text, summary) && store::SizeOfFile(IndexPath(), indexBytes, missing) &&
                 summary.IndexBytes == indexBytes;
    if (locked) {
        const uint64_t before = summary.Games;
        // Markers first: one left by a keep killed before its rename names no game yet, and a
        // game cut short may be kept under that very name (the same millisecond).
        IndexUnindexed(fresh ? &summary : nullptr, notes);
        KeepGamesCutShort(PlayingFolder(), fresh ? &summary : nullptr, notes);
        if (fresh && summary.Games != before && !WriteSummary(summary, error)) {
            notes.push_back(error + " (made again next time)");
        }
    }
    // An index that only grew older than its summary (a kill between a line and the
    // summary, an older zirk's folder): the summary is made again from it alone.
    if (!fresh && SummaryFromIndex(summary)) {
        fresh = true;
        if (locked && !WriteSummary(summary, error)) notes.push_back(error + " (made again next time)");
    }
    if (fresh) {
        results = std::move(summary.Results);
        gamesKept_ = summary.Games;
        return true;
    }
    return Mend(results, notes, false, lock, lockError);
}

bool GameStore::SummaryFromIndex(ResultsSummary& summary) const {
    constexpr size_t Piece = 256u << 10;
    constexpr size_t FoldAt = 1024;
    std::vector<uint64_t> names;
    std::vector<GameResult> folded;
    const auto fold = [&]() {
        std::sort(folded.begin(), folded.end(), ByFile);  // equal times: the earlier game holds the best
        folded = SummaryOf(folded);
    };
    std::string carry, piece;
    uint64_t offset = 0, games = 0;
    for (;;) {
        if (!store::ReadPart(IndexPath(), offset, Piece, piece)) return false;
        if (piece.empty()) break;
        offset += piece.size();
        carry += piece;
        size_t start = 0;
        for (size_t end; (end = carry.find('\n', start)) != std::string::npos; start = end + 1) {
            GameResult result;
            if (!ParseResultLine(std::string_view(carry).substr(start, end - start), result)) return false;
            names.push_back(store::HashBytes(store::FileHashStart, result.File.data(), result.File.size()));
            folded.push_back(std::move(result));
            ++games;
            if (folded.size() >= FoldAt) fold();
        }
        carry.erase(0, start);
    }
    if (!carry.empty() || games == 0) return false;  // a torn last line; no index
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end()) return false;  // a game twice
    fold();
    summary.IndexBytes = offset;
    summary.Games = games;
    summary.Results = std::move(folded);
    return true;
}

bool GameStore::Mend(std::vector<GameResult>& results, std::vector<std::string>& notes, bool replayAll,
                     store::FolderLock& lock, const std::string& lockError) {
    const bool locked = lock.Held();
    std::string error;
    bool changed = replayAll;
    std::string text;
    bool missing = false;
    if (!store::ReadWholeFile(IndexPath(), IndexLimit, text, missing, error)) {
        changed = true;
        if (!missing) notes.push_back(error + " (made again from the games)");
    }
    // An older zirk kept its games being played in games/ itself.
    if (locked) KeepGamesCutShort(GamesFolder(), nullptr, notes);
    std::vector<GameResult> lines;
    std::set<std::string> listed;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        GameResult result;
        // A line without its line break is the torn end of a write that never finished.
        if (end != std::string::npos && ParseResultLine(std::string_view(text).substr(start, end - start), result) &&
            listed.insert(result.File).second) {
            lines.push_back(std::move(result));
        } else {
            changed = true;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    text = std::string();
    std::sort(lines.begin(), lines.end(), ByFile);

    std::vector<std::string> names;
    if (!store::ListFolder(GamesFolder(), names, error)) {
        notes.push_back(error);
        return false;
    }
    std::sort(names.begin(), names.end());
    size_t toPlay = 0, played = 0;
    for (const std::string& name : names) {
        if (IsGameFileName(name) && (replayAll || listed.count(name) == 0)) ++toPlay;
    }
    // Many games to play again: by every processor, outside the lock, with the player free to play.
    if (locked && toPlay >= RebuildFrom && RebuildsInTheOpen()) {
        std::vector<GameResult> kept;
        std::vector<std::string> entries;
        size_t next = 0;
        for (const std::string& name : names) {
            if (!IsGameFileName(name)) continue;
            while (next < lines.size() && lines[next].File < name) ++next;
            const bool hasLine = next < lines.size() && lines[next].File == name;
            if (hasLine && !replayAll) kept.push_back(lines[next]);
            if (!hasLine) entries.push_back(name);
            if (hasLine && replayAll) entries.push_back(FormatResultLine(lines[next]));
        }
        if (BeginRebuild(kept, entries, error)) {
            lock.Release();
            return AwaitRebuild(results, notes);
        }
        notes.push_back(error + " (the games are played again here)");
    }
    std::vector<GameResult> mended;
    size_t line = 0;
    for (const std::string& name : names) {
        if (!IsGameFileName(name)) continue;
        while (line < lines.size() && lines[line].File < name) {
            ++line;
            changed = true;  // a line without its game
        }
        const bool hasLine = line < lines.size() && lines[line].File == name;
        if (hasLine && !replayAll) {
            mended.push_back(std::move(lines[line++]));
            continue;
        }
        ++played;
        if (Progress != nullptr && toPlay >= ProgressEvery && (played % ProgressEvery == 0 || played == toPlay)) {
            Progress(played, toPlay);
        }
        std::string script, problem;
        GameResult result;
        const bool read = store::ReadWholeFile(GamePath(name), GameFileLimit, script, missing, problem);
        if (read && hasLine && !MatchesItsLine(lines[line], script)) {
            problem = "it no longer matches its results line";
        } else if (read && ReplayedResult(script, name, result, problem)) {
            // A rebuild holds each game against the line it had.
            if (hasLine) HoldAgainstLine(GamePath(name), script, lines[line], result, notes);
            SetFileCheck(result, script);
            mended.push_back(std::move(result));
            changed = true;
            if (hasLine) ++line;
            continue;
        }
        if (hasLine) ++line;
        changed = true;
        if (!missing) MoveAside(GamePath(name), name, problem, notes);
    }
    if (line < lines.size()) changed = true;
    lines = std::vector<GameResult>();

    ResultsSummary summary;
    summary.Games = mended.size();
    if (changed && !locked) notes.push_back("the results index was not mended: " + lockError);
    if (locked) {
        std::string index;
        for (const GameResult& result : mended) index += FormatResultLine(result) + '\n';
        summary.IndexBytes = index.size();
        if (changed && !store::ReplaceWhole(IndexPath(), index, error)) {
            notes.push_back(error + " (the results were not saved)");
        }
    }
    gamesKept_ = mended.size();
    results = SummaryOf(mended);
    summary.Results = results;
    if (locked && !WriteSummary(summary, error)) notes.push_back(error + " (made again next time)");
    return true;
}

bool GameStore::ReadKeptGame(const GameResult& result, std::string& text, std::string& error) {
    const std::string path = GamePath(result.File);
    bool missing = false;
    std::string problem;
    if (store::ReadWholeFile(path, GameFileLimit, text, missing, problem) && MatchesItsLine(result, text)) return true;
    if (!missing && problem.empty()) problem = "it no longer matches its results line";
    std::vector<std::string> notes;
    if (!missing) MoveAside(path, result.File, problem, notes);
    // The index mended at once: its line goes with the file.
    {
        store::FolderLock lock;
        std::string index, kept, ignoredError;
        bool noIndex = false;
        if (lock.Take(LockPath(), StartWait, ignoredError) &&
            store::ReadWholeFile(IndexPath(), IndexLimit, index, noIndex, ignoredError)) {
            const std::string named = " " + result.File + " ";
            for (size_t start = 0, end; (end = index.find('\n', start)) != std::string::npos; start = end + 1) {
                const std::string_view line = std::string_view(index).substr(start, end + 1 - start);
                if (line.find(named) == std::string_view::npos) kept += line;
            }
            if (store::ReplaceWhole(IndexPath(), kept, ignoredError)) store::RemoveFile(SummaryPath());
        }
    }
    std::vector<GameResult> ignored;
    Load(ignored, notes);
    error = missing ? "the game file " + result.File + " is missing: its results line is dropped (choose again)"
                    : (notes.empty() ? problem : notes[0]) + "; its results line is dropped (choose again)";
    return false;
}

bool GameStore::StartGameFile(store::StreamFile& file, std::string& error) {
    if (!open_) return false;
    return file.Open(PlayingFolder() + store::PathSeparator + store::TemporaryName("game"), true, error);
}

void GameStore::DropGameFile(store::StreamFile& file) {
    std::string ignored;
    const std::string path = file.Path();
    file.Close(ignored);
    if (!path.empty()) store::RemoveFile(path);
}

bool GameStore::KeepGame(store::StreamFile& file, GameResult& result, std::string& error) {
    result.File.clear();
    // The file stays open, so locked, until it has its name: a start in between must not
    // take it for a game cut short.
    if (!file.Flush(error)) {
        DropGameFile(file);
        return false;
    }
    if (file.Vanished() &&
        !file.WriteAgainAt(PlayingFolder() + store::PathSeparator + store::TemporaryName("game"), error)) {
        error = "its file was removed while it was played, and could not be written again: " + error;
        DropGameFile(file);
        return false;
    }
    // The game's name and its line appear together under the lock, with a marker in
    // unindexed/ until the line is there. Without the lock the game is kept with its
    // marker alone, and the next start adds the line.
    store::FolderLock lock;
    std::string lockError;
    const bool locked = lock.Take(LockPath(), KeepWait, lockError);
    uint64_t indexBytes = 0;
    bool missing = false;
    store::SizeOfFile(IndexPath(), indexBytes, missing);
    // While the index is made again, its marker alone: the rebuild's end adds the line.
    const bool leftToRebuild = RebuildPending();
    const std::string offset = locked && !missing && !leftToRebuild ? std::to_string(indexBytes) : std::string();
    std::string name, marker;
    bool kept = false;
    for (uint32_t later = 0; later < NamesTried && !kept; ++later) {
        name = store::TimeStem(later) + ".keys";
        marker = UnindexedFolder() + store::PathSeparator + name;
        if (!store::WriteNewFile(marker, offset, error)) continue;
        kept = store::MoveNoReplace(file.Path(), GamePath(name), error);
        if (!kept) store::RemoveFile(marker);
    }
    if (!kept) {
        DropGameFile(file);
        return false;
    }
    file.Renamed(GamePath(name));
    std::string closeError;
    file.Close(closeError);
    result.File = name;
    result.HasFileCheck = true;
    result.FileSize = file.Size();
    result.FileHash = file.Hash();
    if (leftToRebuild) return true;
    if (!locked) {
        error = lockError;
        return false;
    }
    ResultsSummary summary;
    std::string text;
    const bool fresh = store::ReadWholeFile(SummaryPath(), SummaryLimit, text, missing, error) &&
                       ParseSummary(text, summary) && summary.IndexBytes == indexBytes;
    error.clear();
    if (!AppendLine(result, fresh ? &summary : nullptr, error)) return false;
    store::RemoveFile(marker);
    if (fresh && !WriteSummary(summary, error)) error.clear();  // made again from the index next time
    return true;
}

}  // namespace zirk
