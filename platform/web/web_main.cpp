// The game in a web page: the page's script calls these once it has the WebAssembly, then
// once per animation callback, and for each key event it hears.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include <emscripten/emscripten.h>

#include "host/main_loop.h"
#include "host/running.h"
#include "script/key_script.h"
#include "platform/web/frame_pacer.h"
#include "platform/web/web_host.h"
#include "platform/web/web_keys.h"
#include "render/screen_buffer.h"
#include "state/input_state.h"
#include "state/player_state.h"
#include "state/run_counters.h"
#include "script/state_json.h"
#include "script/text_output.h"

namespace {

using namespace zirk;

enum class PageState : int { Running = 0, GameOver = 1, Stopped = 2, FrameLimit = 3 };
// By PageState: what window.zirk.ended() says, and the end in the state zirk-sim prints.
constexpr const char* PageStateNames[] = {"running", "gameover", "escape", "frames"};
static_assert(std::size(PageStateNames) == static_cast<size_t>(PageState::FrameLimit) + 1,
              "PageStateNames needs a name for every PageState");

// The page's console host and the state of its frame loop: one for the page's life.
struct WebGame {
    WebHost Host;
    FramePacer Pacer;
    PageState State = PageState::Stopped;
    uint32_t FramesRun = 0;
    uint32_t FrameLimit = 0;
    uint32_t Seed = 0;
    std::string Text;   // the last text handed to the page
    std::string Error;
};

WebGame Game;

}  // namespace

extern "C" {

// What the page needs of the game, as JSON, once at start-up: the grid's size, the key
// bits and control events by event.code, and the names of zirk_state's values.
EMSCRIPTEN_KEEPALIVE const char* zirk_page_constants() {
    std::string& out = Game.Text;
    out = "{\"columns\":" + std::to_string(ScreenColumns) + ",\"rows\":" + std::to_string(ScreenRows);
    out += ",\"gameKeys\":{";
    for (const PageGameKey& key : PageGameKeys) {
        if (&key != PageGameKeys) out += ',';
        out += '"' + std::string(key.Code) + "\":" + std::to_string(key.Bit);
    }
    out += "},\"controlKeys\":{";
    for (const PageControlKey& key : PageControlKeys) {
        if (&key != PageControlKeys) out += ',';
        out += '"' + std::string(key.Code) + "\":" + std::to_string(static_cast<int>(key.Event));
    }
    out += "},\"states\":[";
    for (const char* name : PageStateNames) {
        if (name != PageStateNames[0]) out += ',';
        out += '"' + std::string(name) + '"';
    }
    out += "]}";
    return out.c_str();
}

// Starts a game; script null lets the keyboard play. Returns null, or a line naming what
// is wrong with the script.
EMSCRIPTEN_KEEPALIVE const char* zirk_start(uint32_t seed, const char* script, uint32_t frameLimit) {
    std::vector<ScriptRun> runs;
    if (script != nullptr) {
        KeyScriptParse parsed = ParseKeyScript(script);
        if (!parsed.Ok) {
            Game.Error = "script: " + parsed.Error;
            return Game.Error.c_str();
        }
        runs = std::move(parsed.Script.Runs);
    }
    ResetGameGlobals();
    Game.Host.Prepare(seed, std::move(runs), script != nullptr);
    Game.Pacer = FramePacer{};
    Game.FramesRun = 0;
    Game.FrameLimit = frameLimit;
    Game.Seed = seed;
    Game.Text.reserve(2 * ScreenCellCount * 4);
    Game.State = StartGame(Game.Host) ? PageState::Running : PageState::Stopped;
    return nullptr;
}

// Called at every animation callback with its time; runs a frame when one is due (paced
// false: at once). Returns 1 when a frame ran.
EMSCRIPTEN_KEEPALIVE int zirk_frame(double nowMs, int paced) {
    if (Game.State != PageState::Running) return 0;
    if (BlockingInput && !Game.Host.InputArrived()) return 0;
    if (paced != 0 && !Game.Pacer.FrameDue(nowMs)) return 0;
    const FrameOutcome outcome = RunFrame(Game.Host);
    ++Game.FramesRun;
    if (outcome == FrameOutcome::GameOver) {
        Game.State = PageState::GameOver;
    } else if (outcome == FrameOutcome::Stopped) {
        Game.State = PageState::Stopped;
    } else if (Game.FrameLimit != 0 && Game.FramesRun == Game.FrameLimit) {
        Game.State = PageState::FrameLimit;
    }
    if (Game.State != PageState::Running) {
        EndGame(Game.Host);
        // The game stays on screen as it stands, as the simulator prints it.
        Game.Host.Present(GameScreen);
    }
    return 1;
}

EMSCRIPTEN_KEEPALIVE int zirk_state() { return static_cast<int>(Game.State); }
EMSCRIPTEN_KEEPALIVE uint32_t zirk_frames() { return Game.FramesRun; }
EMSCRIPTEN_KEEPALIVE uint32_t zirk_seed() { return Game.Seed; }

// The grid the console shows: 4000 cells of a UTF-16 unit and an attribute word.
EMSCRIPTEN_KEEPALIVE const CharInfo* zirk_cells() { return Game.Host.Presented().Cells; }

EMSCRIPTEN_KEEPALIVE void zirk_key(int bit, int down) {
    if (down != 0) {
        Game.Host.KeyDown(static_cast<uint8_t>(bit));
    } else {
        Game.Host.KeyUp(static_cast<uint8_t>(bit));
    }
}

EMSCRIPTEN_KEEPALIVE void zirk_focus_lost() { Game.Host.FocusLost(); }

// control: a ControlEvent, as zirk_page_constants names them.
EMSCRIPTEN_KEEPALIVE void zirk_control(int control) {
    Game.Host.ControlKey(static_cast<ControlEvent>(control));
}

// The grid as it stands, exactly as zirk-sim --dump screen prints it.
EMSCRIPTEN_KEEPALIVE const char* zirk_screen_text() {
    Game.Text.clear();
    AppendScreen(Game.Text, GameScreen);
    return Game.Text.c_str();
}

// The run and player 0's record, as zirk-sim --dump state prints them.
EMSCRIPTEN_KEEPALIVE const char* zirk_state_json() {
    const bool ended = Game.State == PageState::GameOver || Game.State == PageState::Stopped;
    const RunSummary run{Game.FramesRun, ended ? PageStateNames[static_cast<int>(Game.State)] : nullptr,
                              TickSeed, FrameCounter, Running.load()};
    Game.Text.clear();
    AppendStateJson(Game.Text, run, Input, Players[0]);
    return Game.Text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* zirk_report() { return Game.Host.ReportText(); }

// The game so far as a key script for zirk-sim.
EMSCRIPTEN_KEEPALIVE const char* zirk_record() { return Game.Host.RecordScript(); }

}  // extern "C"
