#pragma once
#include <string>
#include <vector>

#include "platform/store/store_files.h"
#include "results/game_result.h"

namespace zirk {

// The player's data folder: every kept game in games/ as its key script, named by the time
// it ended, and results.txt, one line per game, which is derived from the games and mended
// from them whenever it is missing, damaged or short of a game.
class GameStore {
public:
    // The most a kept game's file may hold: the key-script limit.
    static constexpr size_t GameFileLimit = 8u << 20;
    static constexpr size_t IndexLimit = 64u << 20;

    // Finds the folder and makes it (mode 0700) with its games folder. False with the
    // reason when it cannot be used: then nothing is kept this run.
    bool Open(std::string& error);
    bool IsOpen() const { return open_; }
    const std::string& Folder() const { return folder_; }
    std::string GamesFolder() const { return folder_ + store::PathSeparator + "games"; }
    std::string IndexPath() const { return folder_ + store::PathSeparator + "results.txt"; }
    std::string GamePath(const std::string& name) const { return GamesFolder() + store::PathSeparator + name; }

    // Every kept game's results, oldest first. The index is read and mended under the lock:
    // a damaged or torn line is dropped, a game without a line is played again through the
    // core for its line (all of them when replayAll), a line without its game is dropped, a
    // game file that is not a game is moved aside into damaged/; the index is then written
    // whole. Each thing that went wrong is a line in notes. Resets the game globals: call
    // it only between games. False when the folder cannot be read at all.
    bool Load(std::vector<GameResult>& results, std::vector<std::string>& notes, bool replayAll = false);

    // A temporary file in the games folder for a game being played.
    bool StartGameFile(store::StreamFile& file, std::string& error);
    // Keeps a finished game: its temporary file closed and renamed to a free name of the
    // time now, result.File set to it, and its index line appended. False with the reason
    // (the file is then removed, or kept without its line, which the next Load mends).
    bool KeepGame(store::StreamFile& file, GameResult& result, std::string& error);
    void DropGameFile(store::StreamFile& file);

private:
    std::string LockPath() const { return folder_ + store::PathSeparator + ".lock"; }

    bool open_ = false;
    std::string folder_;
};

}  // namespace zirk
