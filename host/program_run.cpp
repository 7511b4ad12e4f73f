#include "host/program_run.h"

#include <cstdio>
#include <exception>

#include "state/player_state.h"
#include "state/run_counters.h"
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

void PlayGames(ConsoleHost& host, KeyRecord* record) {
    EndGameOnExit endOnExit(host, record);
    const bool started = StartGame(host);
    if (record != nullptr) record->Begin(TickSeed, host.Practice());
    if (!started) return;
    for (;;) {
        FrameOutcome outcome;
        do {
            outcome = RunFrame(host, record);
        } while (outcome == FrameOutcome::Continue);
        if (outcome == FrameOutcome::Stopped) KeepGameReport(host, Players[0]);
        if (outcome != FrameOutcome::GameOver || !host.PlayAgain()) return;
        StartNextGame(host);
    }
}

}  // namespace

int RunGameAsProgram(ConsoleHost& host, KeyRecord* record) {
    // Without a handler here an escaping exception ends the process in std::terminate,
    // which need not unwind: the console would stay taken over.
    try {
        PlayGames(host, record);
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
