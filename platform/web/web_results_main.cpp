// The page's kept games: the page's script keeps each game's record and results line in
// the browser's store; the lines are made, ranked and listed here, by the native homes' code.
#include <cstdint>
#include <string>

#include <emscripten/emscripten.h>

#include "host/report.h"
#include "script/text_output.h"
#include "platform/web/page_progress.h"
#include "platform/web/web_results.h"
#include "results/game_result.h"
#include "state/player_state.h"
#include "state/run_counters.h"

namespace zirk {

namespace {

PageResults Results;

// What the last zirk_keep_game made, for the page to read.
struct KeptGame {
    std::string Line;
    std::string NewBests;
    std::string Report;
    std::string List;
    std::string Progress;
};

KeptGame Kept;

}  // namespace

PageResults& PageKeptResults() { return Results; }

}  // namespace zirk

using namespace zirk;

extern "C" {

// The kept games' results lines, one a line, as the page's store holds them.
EMSCRIPTEN_KEEPALIVE void zirk_results_load(const char* lines) { Results.Load(lines); }

// The game that just ended, or the one under way as the page goes (then it was stopped):
// file, the name it is kept under; seedLine, its record's first line; state, zirk_state's.
// Returns its results line, or null for a game that never left Ready.
EMSCRIPTEN_KEEPALIVE const char* zirk_keep_game(const char* file, const char* seedLine, int state) {
    constexpr int GameOverState = 1, EscapeState = 2;
    const GameEnding end = EndingOf(Players[0], state == GameOverState, state == EscapeState);
    if (!Results.Keep(Players[0], end, TickSeed, FrameCounter, seedLine, file, Kept.Line, Kept.NewBests)) return nullptr;
    char16_t report[ReportCapacity];
    FormatReport(Players[0], report);
    Kept.Report.clear();
    AppendUtf8(Kept.Report, report);
    return Kept.Line.c_str();
}

// Of the game zirk_keep_game kept last: its report, and the bests it set ("New best: ...").
EMSCRIPTEN_KEEPALIVE const char* zirk_kept_report() { return Kept.Report.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* zirk_kept_new_bests() { return Kept.NewBests.c_str(); }

// The best and recent games as PageResults::ListJson writes them.
EMSCRIPTEN_KEEPALIVE const char* zirk_kept_list() {
    Kept.List = Results.ListJson();
    return Kept.List.c_str();
}

// Every kept game's values over time, for the progress view: ProgressJson's text.
EMSCRIPTEN_KEEPALIVE const char* zirk_progress() {
    Kept.Progress = ProgressJson(Results.Games());
    return Kept.Progress.c_str();
}

}  // extern "C"
