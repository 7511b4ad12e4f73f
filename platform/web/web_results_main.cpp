// The page's kept games: the page's script keeps each game's record and results line in
// the browser's store; the lines are made, ranked and listed here, by the native homes' code.
#include <cstdint>
#include <string>
#include <utility>

#include <emscripten/emscripten.h>

#include "host/report.h"
#include "script/key_script.h"
#include "script/text_output.h"
#include "platform/web/page_state.h"
#include "platform/web/web_results.h"
#include "results/game_result.h"
#include "state/player_state.h"
#include "state/game_records.h"

namespace zirk {

namespace {

PageResults Results;

// What the last zirk_keep_game made, for the page to read.
struct KeptGame {
    std::string Line;
    std::string NewBests;
    std::string Report;
    std::string Json;  // the last list or index record handed to the page
};

KeptGame Kept;

// Kept for the page until the next call; null for "" (none).
const char* JsonOrNull(std::string json) {
    Kept.Json = std::move(json);
    return Kept.Json.empty() ? nullptr : Kept.Json.c_str();
}

}  // namespace

PageResults& PageKeptResults() { return Results; }

}  // namespace zirk

using namespace zirk;

extern "C" {

// More of the kept games' results lines, one a line, as the page's index holds them.
EMSCRIPTEN_KEEPALIVE void zirk_results_add(const char* lines) { Results.Add(lines); }
EMSCRIPTEN_KEEPALIVE uint32_t zirk_results_count() { return static_cast<uint32_t>(Results.Count()); }
// A game the browser could not keep: no longer listed, nor among the bests.
EMSCRIPTEN_KEEPALIVE void zirk_results_forget(const char* file) { Results.Forget(file); }
// A game's name that another tab kept first: the game is kept as newFile. 0 when no game
// is kept as file.
EMSCRIPTEN_KEEPALIVE int zirk_results_rename(const char* file, const char* newFile) {
    return Results.Rename(file, newFile) ? 1 : 0;
}
// The index record of the game kept as file (IndexRecordJson), or null.
EMSCRIPTEN_KEEPALIVE const char* zirk_kept_index_record(const char* file) {
    return JsonOrNull(Results.IndexRecordOf(file));
}
// A best game without its pace yet, or null; its pace found from its record, its line or null.
EMSCRIPTEN_KEEPALIVE const char* zirk_results_pace_wanted() {
    return JsonOrNull(Results.PaceWanted());
}
EMSCRIPTEN_KEEPALIVE const char* zirk_results_pace_of(const char* file, const char* record) {
    return JsonOrNull(Results.FindPace(file, record));
}
// The pace line of the game kept as file when it became a best game, or null.
EMSCRIPTEN_KEEPALIVE const char* zirk_kept_pace(const char* file) {
    return JsonOrNull(Results.PaceLineOf(file));
}
// The index record of a results line, or null for a line that is not one.
EMSCRIPTEN_KEEPALIVE const char* zirk_index_record_of_line(const char* line) {
    return JsonOrNull(IndexRecordOfLine(line));
}

// The best games' paces the page keeps with them, one a line.
EMSCRIPTEN_KEEPALIVE void zirk_results_load_paces(const char* lines) { Results.LoadPaces(lines); }

// The game that just ended, or the one under way as the page goes (then it was stopped):
// file, the name it is kept under; record, its key script so far; state, zirk_state's.
// Returns its results line, or null for a game that never left Ready.
EMSCRIPTEN_KEEPALIVE const char* zirk_keep_game(const char* file, const char* record, int state) {
    const auto ending = static_cast<PageState>(state);
    const GameEnding end = EndingOf(Players[0], ending == PageState::GameOver, ending == PageState::Stopped);
    // The game's identity as its record's seed line names it, read where every seed line is.
    const std::string_view text(record);
    const KeyScriptParse parsed = ParseKeyScript(text.substr(0, text.find('\n')));
    if (!parsed.Ok) return nullptr;
    GameIdentity identity = parsed.Script.Identity();
    identity.Seed = TickSeed;
    if (!Results.Keep(Players[0], end, identity, FrameCounter, text, file, Kept.Line, Kept.NewBests)) return nullptr;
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
    Kept.Json = Results.ListJson();
    return Kept.Json.c_str();
}

}  // extern "C"
