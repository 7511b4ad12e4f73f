#pragma once
// What the terminal's and Windows' programs do between their command line and their
// console, the same in both and in this order: the key file, the replay, the record's
// check, then the store with the viewer or the keeper. A home only opens its own files by
// its own kind of name (narrow or wide) and makes its own console.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "host/key_bindings.h"
#include "host/key_bindings_file.h"
#include "platform/game_command_line.h"
#include "platform/store/game_keeper.h"
#include "platform/store/game_store.h"
#include "platform/store/kept_games.h"
#include "platform/store/store_files.h"
#include "results/best_results.h"
#include "script/key_script.h"
#include "script/replay.h"
#include "viewer/replay_viewer.h"
#include "viewer/watch_replay.h"

namespace zirk {

// A step's outcome when the program goes on.
constexpr int ProgramGoesOn = -1;

// zirk.conf's keys and board line, and its name as --keys shows it (empty without a file).
struct ProgramKeys {
    KeyBindings Keys = DefaultKeyBindings();
    std::string Shown;
    std::string BoardAddress;
    Palette Colours = Palette::Standard;  // its palette line's (the terminal shows it)
};

// zirk.conf as the home read it (LoadKeyBindings, or LoadKeyBindingsFile on POSIX), named
// shownPath. ProgramGoesOn, or the status after the file's one line on standard error.
inline int TakeKeyFile(const KeyBindingsLoad& load, const std::string& shownPath, ProgramKeys& keys) {
    if (!load.Ok) return RefuseInput(load.Error);
    keys.Keys = load.Bindings;
    keys.Shown = load.Found ? shownPath : std::string();
    keys.BoardAddress = load.BoardAddress;
    keys.Colours = load.Colours;
    return ProgramGoesOn;
}

// --replay WORD (UTF-8): best, last or N is the kept game it names, read through the
// store, which opens the data folder's files by their own names; any other word is a file
// the home reads by the name it was given, readNamed(script, error). ProgramGoesOn with
// the replay, or the status after one line.
template <class ReadNamed>
int TakeReplay(const std::string& word, ReadNamed readNamed, ReplayOptions& replay) {
    KeyScript script;
    std::string error;
    if (IsReplayChoice(word)) {
        std::string chosen, text;
        bool missing = false;
        if (!ResolveReplayChoice(word, chosen, error)) return RefuseInput(error);
        if (!store::ReadWholeFile(chosen, GameStore::GameFileLimit, text, missing, error)) return RefuseInput(error);
        KeyScriptParse parse = ParseKeyScript(text);
        if (!parse.Ok) return RefuseInput("script " + QuotedForMessage(chosen) + ", " + parse.Error);
        script = std::move(parse.Script);
    } else if (!readNamed(script, error)) {
        return RefuseInput(error);
    }
    replay = ReplayOf(std::move(script));
    return ProgramGoesOn;
}

// --record FILE (UTF-8; empty without): a file that cannot be written is refused before
// the console is taken.
inline int CheckRecordFile(const std::string& path) {
    if (path.empty()) return ProgramGoesOn;
    store::StreamFile check;
    std::string error;
    if (!check.Open(path, false, error)) {
        return RefuseInput("cannot write record " + QuotedForMessage(path) + ": " + error);
    }
    return ProgramGoesOn;
}

// The store opened, then the replay in the viewer, or the player's games kept by a keeper
// (--record FILE too, when recordPath is not empty) and played by playGames(host, keeper,
// store). The console is Host made from the options, with the bests and the keeper's
// record health set, and the best game's pace. rebuildWait, when given, is the store's RebuildWait. The lines for
// standard error at the end go to endLines in one order: the store's notes, then what
// could not be kept. Returns the exit status.
template <class Host, class Options, class PlayGames>
int PlayOrWatch(Options options, const std::string& recordPath, PlayGames playGames, std::vector<std::string>& endLines,
                bool (*rebuildWait)(size_t played, size_t total) = nullptr) {
    GameStore store;
    if (rebuildWait != nullptr) store.RebuildWait = rebuildWait;
    std::vector<GameResult> results;
    std::string storeError;
    std::vector<std::string> notes;
    BestPaces paces;
    OpenStoreForGames(store, results, paces, storeError, notes);
    int status = 0;
    if (options.Replay.Active) {
        // A replay is not kept again; its splits are against the player's bests, its pace
        // (as the viewer's scan plays it) against the best other game of its setting.
        const std::string setting = SettingWords(options.Replay.Identity);
        const PersonalBests bests = BestsOf(results, setting);
        options.Bests = &bests;
        LevelClocks otherPace;
        options.BestPace = &paces.OtherThan(store, results, setting, options.Replay, otherPace);
        // Made before the console is touched: the viewer's snapshots are its one allocation.
        ReplayViewer viewer(options.Replay.Identity.Seed, std::move(options.Replay.Script),
                            ReplayViewer::DefaultSnapshotCapacity, options.Replay.Identity.Practice);
        options.WatchedPace = &viewer.Pace();
        Host host(std::move(options));
        status = WatchReplayAsProgram(host, host, viewer);
        endLines.insert(endLines.end(), notes.begin(), notes.end());
        return status;
    }
    // A data folder without a game: the terminal opens on its first-run screen.
    options.NoGameKept = store.IsOpen() && results.empty() && !store.Rebuilding();
    GameKeeper keeper(store, storeError, std::move(results), std::move(paces),
                      recordPath.empty() ? nullptr : recordPath.c_str());
    options.Bests = &keeper.Bests();
    options.BestPace = &keeper.BestPace();
    options.Recording = &keeper;
    Host host(std::move(options));
    status = playGames(host, keeper, store);
    endLines.insert(endLines.end(), notes.begin(), notes.end());
    endLines.insert(endLines.end(), keeper.Problems().begin(), keeper.Problems().end());
    if (!keeper.RecordsWhole()) status = 1;
    return status;
}

}  // namespace zirk
