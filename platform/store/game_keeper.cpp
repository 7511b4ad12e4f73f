#include "platform/store/game_keeper.h"

#include <utility>

#include "host/console_host.h"
#include "platform/store/results_summary.h"
#include "script/key_script.h"
#include "viewer/record_pace.h"
#include "results/game_result.h"
#include "platform/store/seed_line_file.h"
#include "state/player_state.h"
#include "state/game_records.h"
#include "results/game_file_name.h"

namespace zirk {
GameKeeper::GameKeeper(GameStore& store, const std::string& storeError, std::vector<GameResult> results,
                       BestPaces paces, const char* recordPath)
    : store_(store), results_(std::move(results)), bests_(BestsOf(results_, "")), paces_(std::move(paces)),
      bestPace_(paces_.Of(results_, "")), recordPath_(recordPath != nullptr ? recordPath : "") {
    if (!store_.IsOpen()) problems_.push_back("games are not kept: " + storeError);
}

// Game 3 of "out/run.keys" gives "out/run-3.keys". A dot counts as an extension only inside the
// last name and not as its first character: "a.b/run" becomes "a.b/run-3" and "out/.keys" becomes
// "out/.keys-3".
std::string GameKeeper::RecordPathOf(const std::string& path, int game) {
    if (game <= 1) return path;
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1);
    std::string suffix(1, '-');  // appended: g++ 12's -Wrestrict misfires on "-" + std::string
    suffix += std::to_string(game);
    return hasExtension ? path.substr(0, dot) + suffix + path.substr(dot) : path + suffix;
}

std::string GameKeeper::GameNotKept(const std::string& reason) const {
    return "game " + std::to_string(games_) + " could not be kept in " + store_.GamesFolder() + ": " + reason;
}

KeyRecord* GameKeeper::GameBegins(const GameIdentity& identity) {
    ++games_;
    record_.emplace(&GameKeeper::Write, this);
    // A practice game's splits compare with its own setting's bests.
    bests_ = BestsOf(results_, SettingWords(identity));
    bestPace_ = paces_.Of(results_, SettingWords(identity));
    gameFileFailed_ = false;
    std::string error;
    if (store_.IsOpen() && !store_.StartGameFile(gameFile_, error)) {
        gameFileFailed_ = true;
        problems_.push_back(GameNotKept(error));
    }
    recordFailed_ = false;
    if (!recordPath_.empty()) {
        recordName_ = RecordPathOf(recordPath_, games_);
        if (!recordFile_.Open(recordName_, false, error)) {
            recordFailed_ = true;
            failedRecord_ = recordName_;
            problems_.push_back("cannot write record " + QuotedForMessage(recordName_) + ": " + error);
        }
        if (RecordFileChanged != nullptr) RecordFileChanged(&*record_, recordFile_.Descriptor());
    }
    return &*record_;
}

bool GameKeeper::Write(void* context, const char* bytes, size_t count) {
    GameKeeper& keeper = *static_cast<GameKeeper*>(context);
    if (keeper.gameFile_.IsOpen() && !keeper.gameFileFailed_ && !keeper.gameFile_.Write(bytes, count)) {
        keeper.gameFileFailed_ = true;
    }
    if (keeper.recordFile_.IsOpen() && !keeper.recordFailed_ && !keeper.recordFile_.Write(bytes, count)) {
        keeper.recordFailed_ = true;
    }
    // Each file's failure is the keeper's to tell: a failed --record file must not stop the
    // game's own file, nor the other way round.
    return true;
}

bool GameKeeper::RecordFailed() const { return recordFailed_; }

std::string GameKeeper::RecordName() const { return QuotedForMessage(recordName_); }

std::string GameKeeper::RecordFailureReason() const { return recordFile_.LastError(); }

void GameKeeper::FinishRecordFile(const GameIdentity& identity) {
    if (!recordFile_.IsOpen()) return;
    if (RecordFileChanged != nullptr) RecordFileChanged(nullptr, -1);
    std::string error;
    bool whole = recordFile_.Close(error) && !recordFailed_;
    // The seed line went out before the game was known to be stepped.
    if (whole && identity.Stepped) whole = RewriteSeedLine(recordName_, identity, error);
    if (!whole) {
        failedRecord_ = recordName_;
        problems_.push_back("the record " + QuotedForMessage(recordName_) + " could not be written whole" +
                            (!recordFile_.LastError().empty() ? ": " + recordFile_.LastError()
                                                              : !error.empty() ? ": " + error : std::string()));
    }
}

void GameKeeper::GameEnded(ConsoleHost& host, const GameIdentity& identity, const PlayerState& player, bool gameOver,
                           bool escapeInLastFrame) {
    lastKept_.clear();
    if (record_) record_->Finish();
    FinishRecordFile(identity);
    if (!gameFile_.IsOpen()) return;
    // A game that never left Ready was never played.
    if (player.Phase == GamePhase::Ready) {
        store_.DropGameFile(gameFile_);
        return;
    }
    if (gameFileFailed_) {
        problems_.push_back(GameNotKept(gameFile_.LastError()));
        store_.DropGameFile(gameFile_);
        return;
    }
    GameIdentity kept = identity;
    std::string error;
    // The seed line went out before the game was known to be stepped: the game is kept
    // from a file written again with the line that says so, or unmarked as its file says.
    store::StreamFile marked;
    store::StreamFile* toKeep = &gameFile_;
    if (identity.Stepped) {
        std::string text;
        bool missing = false;
        if (gameFile_.Flush(error) && store::ReadWholeFile(gameFile_.Path(), GameStore::GameFileLimit, text, missing, error) &&
            store_.StartGameFile(marked, error)) {
            text = WithSeedLine(text, identity);
            if (marked.Write(text.data(), text.size())) {
                store_.DropGameFile(gameFile_);
                toKeep = &marked;
            } else {
                error = marked.LastError();
                store_.DropGameFile(marked);
            }
        }
        if (toKeep != &marked) {
            problems_.push_back("game " + std::to_string(games_) + " was played in step mode but is kept unmarked: " +
                                error);
            kept.Stepped = false;
        }
    }
    GameResult result = ResultOfPlayer(player, EndingOf(player, gameOver, escapeInLastFrame), kept, FrameCounter);
    if (!store_.KeepGame(*toKeep, result, error)) {
        if (result.File.empty()) {
            problems_.push_back(GameNotKept(error));
            return;
        }
        problems_.push_back("game " + std::to_string(games_) + " was kept as " + result.File +
                            ", but not its results line (made again next time): " + error);
    }
    lastKept_ = result.File;
    result.When = WhenOfFileName(result.File);
    // While the index is made again the bests are not known: none is named.
    if (store_.Rebuilding()) return;
    // The kept record, read back: whether a key was pressed, and the pace of a new best game.
    std::string text;
    bool missing = false;
    KeyScriptParse record;
    if (store::ReadWholeFile(store_.GamePath(result.File), GameStore::GameFileLimit, text, missing, error)) {
        record = ParseKeyScript(text);
    }
    const PersonalBests before = BestsOf(results_, result.Setting);
    const std::string line = NewBestsLine(before, result, !record.Ok || AnyKeyPressed(record.Script));
    if (!line.empty()) host.KeepNote(line.c_str());
    const GameResult game = result;
    results_.push_back(std::move(result));
    results_ = SummaryOf(results_);  // as few as a start reads, however long the run
    if (record.Ok && record.Script.HasSeed) paces_.GameKept(store_, results_, game, record.Script, problems_);
    bests_ = BestsOf(results_, "");
    bestPace_ = paces_.Of(results_, "");
}

}  // namespace zirk
