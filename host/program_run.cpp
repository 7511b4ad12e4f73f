#include "host/program_run.h"

#include <cstdio>
#include <exception>

#include "state/player_state.h"
#include "state/game_records.h"
#include "host/console_host.h"
#include "host/key_record.h"
#include "host/main_loop.h"
#include "host/report.h"
#include "host/running.h"

namespace zirk {
namespace {

void KeepGameReport(ConsoleHost& host, const PlayerState& player) {
    char16_t text[ReportCapacity];
    FormatReport(player, text);
    host.KeepReport(text);
}

// The one record the program was given, for its one game.
class SingleRecord final : public GameWatcher {
public:
    explicit SingleRecord(KeyRecord* record) : record_(record) {}
    KeyRecord* GameBegins(const GameIdentity&) override { return record_; }
    void GameEnded(ConsoleHost&, const GameIdentity&, const PlayerState&, bool, bool) override {}

private:
    KeyRecord* record_;
};

void PlayGames(ConsoleHost& host, GameWatcher& watcher) {
    KeyRecord* record = nullptr;
    // Finishes whichever record is the current game's on every way out.
    struct FinishOnExit {
        ConsoleHost& Host;
        KeyRecord*& Record;
        ~FinishOnExit() { EndGame(Host, Record); }
    } endOnExit{host, record};
    GameIdentity identity;
    // The first game and each one played again begin alike: one identity for the record
    // and the watcher, made from what made the players.
    const auto beginGame = [&]() {
        identity = GameIdentity{TickSeed, host.Practice()};
        record = watcher.GameBegins(identity);
        if (record != nullptr) record->Begin(identity);
    };
    const bool started = StartGame(host);
    beginGame();
    if (!started) return;
    for (;;) {
        FrameOutcome outcome;
        do {
            outcome = RunFrame(host, record);
            // Step mode changes nothing in play, but such a game is not ranked with real ones.
            identity.Stepped = identity.Stepped || BlockingInput;
        } while (outcome == FrameOutcome::Continue);
        if (outcome == FrameOutcome::Stopped) KeepGameReport(host, Players[0]);
        if (record != nullptr) record->Finish();
        watcher.GameEnded(host, identity, Players[0], outcome == FrameOutcome::GameOver,
                          host.Controls.Has(ControlEvent::Escape));
        if (outcome != FrameOutcome::GameOver || !host.PlayAgain()) return;
        StartNextGame(host);
        beginGame();
    }
}

}  // namespace

int RunGameAsProgram(ConsoleHost& host, KeyRecord* record) {
    SingleRecord single(record);
    return RunGameAsProgram(host, single);
}

int RunGameAsProgram(ConsoleHost& host, GameWatcher& watcher) {
    auto games = [&]() { PlayGames(host, watcher); };
    return RunAsProgram(host, games);
}

int RunAsProgram(ConsoleHost& host, void (*loop)(void* context), void* context) {
    try {
        loop(context);
        return 0;
    } catch (const std::exception& error) {
        host.Close();
        std::fprintf(stderr, "zirk: %s\n", error.what());
    } catch (...) {
        host.Close();
        std::fputs("zirk: unexpected error\n", stderr);
    }
    return 1;
}

}  // namespace zirk
