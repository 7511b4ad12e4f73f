#include "host/program_run.h"

#include <cstdio>
#include <exception>

#include "state/player_state.h"
#include "state/game_records.h"
#include "host/console_host.h"
#include "host/key_record.h"
#include "host/main_loop.h"
#include "host/report.h"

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
    KeyRecord* GameBegins() override { return record_; }
    void GameEnded(ConsoleHost&, const PlayerState&, bool, bool) override {}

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
    const bool started = StartGame(host);
    record = watcher.GameBegins();
    if (record != nullptr) record->Begin(TickSeed, host.Practice());
    if (!started) return;
    for (;;) {
        FrameOutcome outcome;
        do {
            outcome = RunFrame(host, record);
        } while (outcome == FrameOutcome::Continue);
        if (outcome == FrameOutcome::Stopped) KeepGameReport(host, Players[0]);
        if (record != nullptr) record->Finish();
        watcher.GameEnded(host, Players[0], outcome == FrameOutcome::GameOver, host.Controls.Has(ControlEvent::Escape));
        if (outcome != FrameOutcome::GameOver || !host.PlayAgain()) return;
        StartNextGame(host);
        record = watcher.GameBegins();
        if (record != nullptr) record->Begin(TickSeed);
    }
}

}  // namespace

int RunGameAsProgram(ConsoleHost& host, KeyRecord* record) {
    SingleRecord single(record);
    return RunGameAsProgram(host, single);
}

int RunGameAsProgram(ConsoleHost& host, GameWatcher& watcher) {
    // Without a handler here an escaping exception ends the process in std::terminate,
    // which need not unwind: the console would stay taken over.
    try {
        PlayGames(host, watcher);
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
