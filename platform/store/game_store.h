#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/store/store_files.h"
#include "results/game_result.h"

namespace zirk {

struct ResultsSummary;

// The player's data folder:
//   games/       every kept game as its key script, named by the time it ended
//   results.txt  the index, one line per game (with its file's size and hash), derived
//                from the games and mended from them when it is damaged or short of a game
//   summary.txt  the results a start needs (SummaryOf), made again from the index when
//                older than it
//   playing/     the games being played, each locked by its game; one nobody holds is a
//                game that was cut short (a kill, a crash), kept as stopped
//   unindexed/   one empty-ish file per game kept without its index line yet
//   damaged/     files that are not games, or no longer the game their line names
//   rebuild/     while the index is made again from many games: the games to play, the
//                lines kept, and each process's lines so far (so a rebuild killed goes on)
// A start reads the summary and the two small folders, never a file per game.
class GameStore {
public:
    // The most a kept game's file may hold: the key-script limit.
    static constexpr size_t GameFileLimit = 8u << 20;
    static constexpr size_t IndexLimit = 64u << 20;
    // How long a start, and a game's end, wait for another zirk's lock before going on
    // without it, and when a start says it is waiting.
    static constexpr uint32_t StartLockWait = 5000;
    static constexpr uint32_t KeepLockWait = 1000;
    static constexpr uint32_t WaitingLineAfter = 200;

    // Finds the folder and makes it (mode 0700, the user's own) with its folders. False
    // with the reason when it cannot be used: then nothing is kept this run.
    bool Open(std::string& error);
    bool IsOpen() const { return open_; }
    const std::string& Folder() const { return folder_; }
    std::string GamesFolder() const { return Inside("games"); }
    std::string IndexPath() const { return Inside("results.txt"); }
    std::string GamePath(const std::string& name) const { return GamesFolder() + store::PathSeparator + name; }

    // The results a start needs: the summary (SummaryOf) of every kept game's results,
    // oldest first. Under the lock, games cut short are kept, games without their line
    // get it, and a summary older than the index is made again from it; an index that is
    // missing, damaged or torn is mended from the games: a damaged or torn line is
    // dropped, a game without a line is played again through the core for its line (all
    // of them when replayAll, where a file that no longer matches its line is moved
    // aside), a line without its game is dropped, a file that is not a game is moved into
    // damaged/; the index is then written whole. Each thing that went wrong is a line in
    // notes. Resets the game globals: call it only between games. False when the folder
    // cannot be read at all.
    bool Load(std::vector<GameResult>& results, std::vector<std::string>& notes, bool replayAll = false);
    // The games the index holds, after Load.
    uint64_t GamesKept() const { return gamesKept_; }
    // Called once when a start has waited WaitingLineAfter for another zirk; the default
    // says so on standard error.
    void (*Waiting)(const GameStore& store) = &SayWaiting;
    // Called as a mend plays games again (every ProgressEvery games and at the last), when
    // there are at least that many; the default counts them on standard error.
    static constexpr size_t ProgressEvery = 50;
    void (*Progress)(size_t played, size_t total) = &SayProgress;
    // From this many games to play again, the index is made again in the open: by a
    // process per processor, outside the lock, resumable. Load then waits while
    // RebuildWait(played, total) says so (the default counts them on standard error and
    // waits); when it says play now, Load returns with no results and Rebuilding() true.
    static constexpr size_t RebuildFrom = 32;
    bool (*RebuildWait)(size_t played, size_t total) = &SayRebuildProgress;
    // The index is being made again: no bests until it is whole, and games kept meanwhile
    // are indexed once it is.
    bool Rebuilding() const { return rebuilding_; }
    // The waits this store uses (StartLockWait, KeepLockWait), shorter in tests.
    uint32_t StartWait = StartLockWait;
    uint32_t KeepWait = KeepLockWait;

    // A kept game's file, read for watching and checked against its line: a file that is
    // missing or no longer matches is moved aside, its line dropped, and false says so.
    bool ReadKeptGame(const GameResult& result, std::string& text, std::string& error);

    // A temporary file in playing/ for a game being played, locked while it is open.
    bool StartGameFile(store::StreamFile& file, std::string& error);
    // Keeps a finished game: its file renamed to a free name of the time now in games/,
    // result.File set to it, and its index line appended, with the summary. False with the
    // reason: result.File empty when the game could not be kept, else the game is kept
    // without its line (another zirk held the lock), which the next start adds.
    bool KeepGame(store::StreamFile& file, GameResult& result, std::string& error);
    void DropGameFile(store::StreamFile& file);

private:
    static void SayWaiting(const GameStore& store);
    // A line's size and hash of its game's text, and whether a text is still that game's.
    static void SetFileCheck(GameResult& result, const std::string& text);
    static bool MatchesItsLine(const GameResult& result, const std::string& text);
    static void SayProgress(size_t played, size_t total);
    static bool SayRebuildProgress(size_t played, size_t total);
    std::string Inside(const char* name) const { return folder_ + store::PathSeparator + name; }
    std::string LockPath() const { return Inside(".lock"); }
    std::string SummaryPath() const { return Inside("summary.txt"); }
    std::string PlayingFolder() const { return Inside("playing"); }
    std::string UnindexedFolder() const { return Inside("unindexed"); }
    std::string DamagedFolder() const { return Inside("damaged"); }

    // Under the lock: each adds lines to the index and, when summary is not null, to it.
    void KeepGamesCutShort(const std::string& folder, ResultsSummary* summary, std::vector<std::string>& notes);
    void IndexUnindexed(ResultsSummary* summary, std::vector<std::string>& notes);
    bool AppendLine(GameResult& result, ResultsSummary* summary, std::string& error);
    // The whole index mended from the games, as Load says; the summary made from it.
    bool Mend(std::vector<GameResult>& results, std::vector<std::string>& notes, bool replayAll,
              store::FolderLock& lock, const std::string& lockError);
    void MoveAside(const std::string& path, const std::string& name, const std::string& problem,
                   std::vector<std::string>& notes);
    bool WriteSummary(const ResultsSummary& summary, std::string& error);
    // The summary made again from an index whose every line is whole and once, read in
    // pieces: bounded memory whatever its size. False for anything else, which is mended.
    bool SummaryFromIndex(ResultsSummary& summary) const;

    // The rebuild in the open (game_store_rebuild_*.cpp).
    std::string RebuildFolder() const { return Inside("rebuild"); }
    std::string RebuildFile(const char* name) const { return RebuildFolder() + store::PathSeparator + name; }
    std::string NotesPath() const { return Inside("notes.txt"); }
    static bool RebuildsInTheOpen();
    bool RebuildPending() const;
    // Under the lock: the job written, the lines kept and the games to play (a bare name,
    // or the game's old line when it has one to be checked against).
    bool BeginRebuild(const std::vector<GameResult>& kept, const std::vector<std::string>& entries, std::string& error);
    // Without the lock: the job's processes started unless they run already, then waited
    // for as RebuildWait says; the results once it is whole.
    bool AwaitRebuild(std::vector<GameResult>& results, std::vector<std::string>& notes);
    void RunRebuild();
    void FinishRebuild();

    bool open_ = false;
    std::string folder_;
    uint64_t gamesKept_ = 0;
    bool rebuilding_ = false;
};

}  // namespace zirk
