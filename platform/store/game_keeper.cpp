#include "platform/store/game_keeper.h"

#include <utility>

#include "host/console_host.h"
#include "platform/store/results_summary.h"
#include "script/key_script.h"
#include "results/game_result.h"
#include "state/player_state.h"
#include "state/game_records.h"

namespace zirk {
namespace {

// As much of a seed line as a setting can need; the room is reserved before the game.
constexpr size_t SeedLineKept = 63;

}  // namespace

GameKeeper::GameKeeper(GameStore& store, const std::string& storeError, std::vector<GameResult> results,
                       const char* recordPath)
    : store_(store), results_(std::move(results)), bests_(BestsOf(results_, "")),
      recordPath_(recordPath != nullptr ? recordPath : "") {
    if (!store_.IsOpen()) problems_.push_back("games are not kept: " + storeError);
}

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

KeyRecord* GameKeeper::GameBegins() {
    ++games_;
    record_.emplace(&GameKeeper::Write, this);
    firstLine_.clear();
    firstLine_.reserve(SeedLineKept + 1);
    setting_.reserve(SeedLineKept + 1);
    firstLineDone_ = false;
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
    // The seed line is the first thing written, within the first chunk.
    for (size_t i = 0; i < count && !keeper.firstLineDone_; ++i) {
        if (bytes[i] == '\n' || keeper.firstLine_.size() >= SeedLineKept) {
            keeper.firstLineDone_ = true;
            // A practice game's splits compare with its own setting's bests.
            SettingOfSeedLine(keeper.firstLine_, keeper.setting_);
            if (!keeper.setting_.empty()) keeper.bests_ = BestsOf(keeper.results_, keeper.setting_);
        } else {
            keeper.firstLine_ += bytes[i];
        }
    }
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

void GameKeeper::FinishRecordFile() {
    if (!recordFile_.IsOpen()) return;
    if (RecordFileChanged != nullptr) RecordFileChanged(nullptr, -1);
    std::string error;
    if (!recordFile_.Close(error) | recordFailed_) {
        failedRecord_ = recordName_;
        problems_.push_back("the record " + QuotedForMessage(recordName_) + " could not be written whole" +
                            (!recordFile_.LastError().empty() ? ": " + recordFile_.LastError()
                                                              : !error.empty() ? ": " + error : std::string()));
    }
}

void GameKeeper::GameEnded(ConsoleHost& host, const PlayerState& player, bool gameOver, bool escapeInLastFrame) {
    lastKept_.clear();
    if (record_) record_->Finish();
    FinishRecordFile();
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
    GameResult result = ResultOfPlayer(player, EndingOf(player, gameOver, escapeInLastFrame), TickSeed, FrameCounter,
                                       SettingOfSeedLine(firstLine_));
    std::string error;
    if (!store_.KeepGame(gameFile_, result, error)) {
        if (result.File.empty()) {
            problems_.push_back(GameNotKept(error));
            return;
        }
        problems_.push_back("game " + std::to_string(games_) + " was kept as " + result.File +
                            ", but not its results line (made again next time): " + error);
    }
    lastKept_ = result.File;
    result.When = WhenOfFileName(result.File);
    const PersonalBests before = BestsOf(results_, result.Setting);
    // While the index is made again the bests are not known: none is named.
    if (store_.Rebuilding()) return;
    const std::string line = NewBestsLine(before, result);
    if (!line.empty()) host.KeepNote(line.c_str());
    results_.push_back(std::move(result));
    results_ = SummaryOf(results_);  // as few as a start reads, however long the run
    bests_ = BestsOf(results_, "");
}

}  // namespace zirk
