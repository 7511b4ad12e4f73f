#pragma once
#include <optional>
#include <string>
#include <vector>

#include "host/key_record.h"
#include "host/program_run.h"
#include "host/record_health.h"
#include "platform/store/best_paces.h"
#include "platform/store/game_store.h"
#include "platform/store/store_files.h"
#include "results/best_results.h"

namespace zirk {

// Keeps every game a program plays: each game's record goes to a temporary file in the
// games folder as it is played (and to the --record file, when given), and once the game
// is over the file is kept under the time it ended with its line in the index. Nothing
// here can stop a game: what could not be kept is a line in Problems for the end.
class GameKeeper final : public GameWatcher, public RecordHealth {
public:
    // store: opened or not (then nothing is kept, and storeError says why); results: the
    // games kept so far, paces their best games'; recordPath: --record FILE, or null.
    GameKeeper(GameStore& store, const std::string& storeError, std::vector<GameResult> results, BestPaces paces,
               const char* recordPath);

    KeyRecord* GameBegins(const GameIdentity& identity) override;
    void GameEnded(ConsoleHost& host, const GameIdentity& identity, const PlayerState& player, bool gameOver,
                   bool escapeInLastFrame) override;

    // The current game's --record file, for the message outside the grid at its first
    // failed write (an open that failed counts).
    bool RecordFailed() const override;
    std::string RecordName() const override;
    std::string RecordFailureReason() const override;

    // The bests of the game's setting, for the side panel: the current game's setting's,
    // updated after each game.
    const PersonalBests& Bests() const { return bests_; }
    // The pace of that setting's best game, for the panel's splits, likewise.
    const LevelClocks& BestPace() const { return bestPace_; }
    // Lines for standard error at the end: what could not be kept, and why.
    const std::vector<std::string>& Problems() const { return problems_; }
    // Told of each game's --record file as it opens and closes (-1), for a fatal signal's
    // handler that completes it.
    void (*RecordFileChanged)(const KeyRecord* record, int descriptor) = nullptr;
    // False when a --record file could not be written whole; its name in FailedRecord.
    bool RecordsWhole() const { return failedRecord_.empty(); }
    const std::string& FailedRecord() const { return failedRecord_; }

    // The file name in the games folder of the game that ended last, when it was kept;
    // empty before its end and when it was not.
    const std::string& LastKeptFile() const { return lastKept_; }

    // --record FILE's n-th game (from 1): FILE, then FILE-2, ... before its extension.
    static std::string RecordPathOf(const std::string& path, int game);

private:
    static bool Write(void* context, const char* bytes, size_t count);
    void FinishRecordFile(const GameIdentity& identity);
    std::string GameNotKept(const std::string& reason) const;

    GameStore& store_;
    std::vector<GameResult> results_;
    PersonalBests bests_;
    BestPaces paces_;
    LevelClocks bestPace_;
    std::string recordPath_;
    int games_ = 0;
    std::optional<KeyRecord> record_;
    store::StreamFile gameFile_;
    bool gameFileFailed_ = false;
    store::StreamFile recordFile_;
    std::string recordName_;
    bool recordFailed_ = false;
    std::string failedRecord_;
    std::vector<std::string> problems_;
    std::string lastKept_;
};

}  // namespace zirk
