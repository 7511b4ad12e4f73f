// The game in a web page: the page's script calls these once it has the WebAssembly, then
// once per animation callback, and for each key event it hears.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include <emscripten/emscripten.h>

#include "host/key_bindings.h"
#include "host/main_loop.h"
#include "host/outside_notes.h"
#include "host/practice.h"
#include "host/report.h"
#include "host/running.h"
#include "host/side_panel.h"
#include "script/key_script.h"
#include "platform/web/frame_pacer.h"
#include "platform/web/page_state.h"
#include "platform/web/web_results.h"
#include "results/splits.h"
#include "platform/web/sound_cues.h"
#include "platform/web/web_host.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_watch.h"
#include "render/screen_buffer.h"
#include "state/input_state.h"
#include "state/player_state.h"
#include "state/game_records.h"
#include "script/state_json.h"
#include "script/text_output.h"
#include "viewer/panel_compose.h"
#include "viewer/viewer_keys.h"
#include "viewer/viewer_status.h"

namespace {

using namespace zirk;

// The page's console host and the state of its frame loop: one for the page's life.
struct WebGame {
    WebHost Host;
    FramePacer Pacer;
    SoundCues Cues;
    SidePanel Panel{};
    // Player 0's clock at each level reached, of the game played: observed after each frame.
    LevelClocks OwnPace;
    // Active while the page watches a record: the viewer is the page's game then.
    WebWatch Watch;
    PageState State = PageState::Stopped;
    uint32_t FramesRun = 0;
    uint32_t FrameLimit = 0;
    uint32_t Seed = 0;
    PracticeSettings Chosen;  // the start screen's practice, for the games the keyboard plays
    std::string Text;   // the last text handed to the page
    std::string Error;
};

WebGame Game;

// A key's label and action as the start screen lists them; a game key's event.code too, by
// which the page finds the action's words for the keys the player chose.
void AppendKeyHelp(std::string& out, const char* label, const char* action, const char* code = nullptr) {
    out += "[\"" + std::string(label) + "\",\"" + std::string(action) + '"';
    if (code != nullptr) out += ",\"" + std::string(code) + '"';
    out += ']';
}

// One game frame, and what follows from it.
void RunOneFrame() {
    const FrameOutcome outcome = RunFrame(Game.Host);
    ++Game.FramesRun;
    Game.OwnPace.Observe(Players[0]);
    // Step mode changes nothing in play, but such a game is not ranked with real ones.
    if (BlockingInput) Game.Host.MarkStepped();
    Game.Cues.AfterFrame(Players[0]);
    if (outcome == FrameOutcome::GameOver) {
        Game.State = PageState::GameOver;
    } else if (outcome == FrameOutcome::Stopped) {
        Game.State = PageState::Stopped;
        // As the terminal keeps it: the report of a game the player ended.
        char16_t report[ReportCapacity];
        FormatReport(Players[0], report);
        Game.Host.KeepReport(report);
    } else if (Game.FrameLimit != 0 && Game.FramesRun == Game.FrameLimit) {
        Game.State = PageState::FrameLimit;
    }
    if (Game.State != PageState::Running) {
        EndGame(Game.Host);
        // The game stays on screen as it stands, as the simulator prints it.
        Game.Host.Present(GameScreen);
    }
}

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
    // The game actions with their bits and default keys, and every key's name by its
    // event.code, for the page's own key settings.
    out += "},\"actions\":[";
    const KeyBindings defaults = DefaultKeyBindings();
    for (size_t action = 0; action < GameActionCount; ++action) {
        if (action > 0) out += ',';
        out += "{\"name\":\"" + std::string(GameActions[action].Name) + "\",\"bits\":[" +
               std::to_string(GameActions[action].Bits[0]) + ',' + std::to_string(GameActions[action].Bits[1]) +
               "],\"codes\":[";
        for (size_t i = 0; i < defaults.KeyCounts[action]; ++i) {
            if (i > 0) out += ',';
            out += '"' + std::string(KeyNames[defaults.Keys[action][i]].WebCode) + '"';
        }
        out += "]}";
    }
    out += "],\"keyNames\":{";
    for (size_t key = 0; key < KeyCount; ++key) {
        if (key > 0) out += ',';
        const std::string name = KeyNames[key].Name;
        out += '"' + std::string(KeyNames[key].WebCode) + "\":\"" + (name == "\\" ? "\\\\" : name) + '"';
    }
    out += "},\"keyHelp\":[";
    for (const PageGameKey& key : PageGameKeys) {
        if (&key != PageGameKeys) out += ',';
        AppendKeyHelp(out, key.Label, key.Action, key.Code);
    }
    for (const PageControlKey& key : PageControlKeys) {
        out += ',';
        AppendKeyHelp(out, key.Label, key.Action);
    }
    out += "],\"panelColumns\":" + std::to_string(PanelColumns);
    out += ",\"soundCues\":{\"Lock\":" + std::to_string(SoundCue::Lock) + ",\"Clear\":" + std::to_string(SoundCue::Clear) +
           ",\"SectionEnd\":" + std::to_string(SoundCue::SectionEnd) + ",\"GradeUp\":" + std::to_string(SoundCue::GradeUp) +
           ",\"MedalWon\":" + std::to_string(SoundCue::MedalWon) + ",\"TopOut\":" + std::to_string(SoundCue::TopOut) +
           ",\"RowsMask\":" + std::to_string(SoundCue::RowsMask) + ",\"RowsShift\":" + std::to_string(SoundCue::RowsShift) + "}";
    // The viewer's keys by event.code, with their commands.
    out += ",\"viewerKeys\":{";
    for (const ViewerKey& key : ViewerKeyTable) {
        if (&key != ViewerKeyTable) out += ',';
        out += '"' + std::string(KeyNames[key.Key].WebCode) + "\":" + std::to_string(static_cast<int>(key.Command));
    }
    out += "}";
    out += ",\"states\":[";
    for (const char* name : PageStateNames) {
        if (name != PageStateNames[0]) out += ',';
        out += '"' + std::string(name) + '"';
    }
    out += "]}";
    return out.c_str();
}

// Starts a game; script null lets the keyboard play. The script is scriptBytes bytes, any
// bytes at all (a zero byte is refused as zirk-sim refuses it); without seedGiven, the
// script's seed line names the seed if it has one. Returns null, or a line naming what is
// wrong with the script.
EMSCRIPTEN_KEEPALIVE const char* zirk_start(uint32_t seed, int seedGiven, const char* script, uint32_t scriptBytes,
                                            uint32_t frameLimit) {
    std::vector<ScriptRun> runs;
    PracticeSettings practice = Game.Chosen;
    bool stepped = false;
    if (script != nullptr) {
        KeyScriptParse parsed = ParseKeyScript(std::string_view(script, scriptBytes));
        if (!parsed.Ok) {
            Game.Error = "script: " + parsed.Error;
            return Game.Error.c_str();
        }
        if (seedGiven == 0 && parsed.Script.HasSeed) seed = parsed.Script.Seed;
        runs = std::move(parsed.Script.Runs);
        // A record plays with the settings its seed line names, none for none.
        practice = parsed.Script.Practice;
        stepped = parsed.Script.Stepped;
    }
    Game.Watch.Stop();
    Game.Host.SetPractice(practice);
    PageKeptResults().GameStarted(SettingWords(GameIdentity{seed, practice, stepped}));
    ResetGameGlobals();
    Game.Host.Prepare(seed, std::move(runs), script != nullptr);
    Game.Pacer = FramePacer{};
    Game.FramesRun = 0;
    Game.FrameLimit = frameLimit;
    Game.Seed = seed;
    Game.Text.reserve(2 * ScreenCellCount * 4);
    Game.State = StartGame(Game.Host) ? PageState::Running : PageState::Stopped;
    Game.Cues.Begin(Players[0]);
    Game.OwnPace.Clear();
    Game.OwnPace.Observe(Players[0]);
    return nullptr;
}

// Starts watching a record in the viewer: the script is scriptBytes bytes, its seed line's
// seed unless seedGiven. Returns null, or a line naming what is wrong with it.
EMSCRIPTEN_KEEPALIVE const char* zirk_watch(uint32_t seed, int seedGiven, const char* script, uint32_t scriptBytes) {
    Game.Error = Game.Watch.Start(seed, seedGiven != 0, std::string_view(script, scriptBytes));
    if (!Game.Error.empty()) {
        Game.State = PageState::Stopped;
        return Game.Error.c_str();
    }
    Game.Host.Prepare(seed, {}, true);
    Game.Host.Present(Game.Watch.Shown());
    Game.Pacer = FramePacer{};
    Game.FrameLimit = 0;
    Game.Seed = TickSeed;
    Game.State = PageState::Running;
    return nullptr;
}

// command: a ViewerCommand, as zirk_page_constants' viewerKeys name them; -1 is Escape.
EMSCRIPTEN_KEEPALIVE void zirk_viewer_key(int command) {
    if (!Game.Watch.Active()) return;
    if (command < 0) {
        Game.Watch.Escape();
    } else {
        Game.Watch.Command(static_cast<ViewerCommand>(command));
    }
}

// The viewer's status line of the frame shown, "" when not watching.
EMSCRIPTEN_KEEPALIVE const char* zirk_viewer_status() {
    Game.Text.clear();
    if (Game.Watch.Active()) {
        char16_t title[ViewerTitleCapacity];
        FormatViewerTitle(Game.Watch.Status(), title);
        AppendUtf8(Game.Text, title);
    }
    return Game.Text.c_str();
}

// One shown frame of the viewer, and how it left the watching.
void WatchOneFrame() {
    const WebWatch::Outcome outcome = Game.Watch.Tick();
    Game.Host.Present(Game.Watch.Shown());
    if (outcome == WebWatch::Outcome::Watching) return;
    Game.State = outcome == WebWatch::Outcome::GameOver ? PageState::GameOver : PageState::Stopped;
    char16_t report[ReportCapacity];
    FormatReport(Players[0], report);
    Game.Host.KeepReport(report);
}

// Called at every animation callback with its time; runs the frames due (paced false: one
// at once). Returns the number of frames run.
EMSCRIPTEN_KEEPALIVE int zirk_frame(double nowMs, int paced) {
    const int due = paced != 0 ? Game.Pacer.FramesDue(nowMs) : 1;
    int ran = 0;
    if (Game.Watch.Active()) {
        // One tick a frame due; at 2x and 4x the viewer runs more game frames in it.
        while (ran < due && Game.State == PageState::Running) {
            WatchOneFrame();
            ++ran;
        }
        return ran;
    }
    while (ran < due && Game.State == PageState::Running) {
        if (BlockingInput && !Game.Host.InputArrived()) break;
        RunOneFrame();
        ++ran;
    }
    return ran;
}

// While watching, between frames: the viewer's snapshots for up to budgetMs (the page gives
// what its callback has left after the frames and the drawing).
EMSCRIPTEN_KEEPALIVE void zirk_viewer_snapshots(double budgetMs) {
    if (Game.Watch.Active() && Game.State == PageState::Running) Game.Watch.TakeSnapshots(budgetMs);
}

// After a pause: the next callback runs one frame and the schedule starts from there.
EMSCRIPTEN_KEEPALIVE void zirk_restart_pacing() { Game.Pacer.Restart(); }

// The cells to draw again since the last zirk_changes_drawn: their indices, and how many.
EMSCRIPTEN_KEEPALIVE const uint16_t* zirk_changes() { return Game.Host.Changes().Cells(); }
EMSCRIPTEN_KEEPALIVE int zirk_change_count() { return Game.Host.Changes().Count(); }
EMSCRIPTEN_KEEPALIVE void zirk_changes_drawn() { Game.Host.Changes().Clear(); }
// The canvas was cleared: every cell is to be drawn.
EMSCRIPTEN_KEEPALIVE void zirk_changes_all() { Game.Host.Changes().All(); }

// The side panel of player 0 as it stands, composed now: PanelColumns by ScreenRows cells
// laid out as the grid's.
EMSCRIPTEN_KEEPALIVE const CharInfo* zirk_panel() {
    // A watched game (its pace as far as the viewer's scan has played it) is set against
    // the best game, unless it is that one, the same clock at every level so far: the page
    // keeps no other game's pace.
    const LevelClocks& best = PageKeptResults().BestPace();
    const LevelClocks& own = Game.Watch.Active() ? Game.Watch.Pace() : Game.OwnPace;
    const bool same = Game.Watch.Active() && SamePaceSoFar(own, best);
    PanelParts parts{Game.Host.Practice(), false, Paused, &PageKeptResults().Bests(), nullptr};
    parts.OwnPace = &own;
    parts.BestPace = same ? nullptr : &best;
    ComposePanel(Players[0], parts, Game.Panel);
    return Game.Panel.Cells;
}

// The SoundCue bits of the frames since the last call.
EMSCRIPTEN_KEEPALIVE uint32_t zirk_sound_cues() { return Game.Cues.Take(); }

EMSCRIPTEN_KEEPALIVE int zirk_state() { return static_cast<int>(Game.State); }
// The frame shown: a watched game's frame in the viewer.
EMSCRIPTEN_KEEPALIVE uint32_t zirk_frames() { return Game.Watch.Active() ? Game.Watch.Frame() : Game.FramesRun; }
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
    // The viewer's grid may show the hidden blocks over the game's.
    AppendScreen(Game.Text, Game.Watch.Active() ? Game.Host.Presented() : GameScreen);
    return Game.Text.c_str();
}

// The run and player 0's record, as zirk-sim --dump state prints them.
EMSCRIPTEN_KEEPALIVE const char* zirk_state_json() {
    const bool ended = Game.State == PageState::GameOver || Game.State == PageState::Stopped;
    const RunSummary run{zirk_frames(), ended ? PageStateNames[static_cast<int>(Game.State)] : nullptr,
                              TickSeed, FrameCounter, Running.load()};
    Game.Text.clear();
    AppendStateJson(Game.Text, run, Input, Players[0]);
    return Game.Text.c_str();
}

// The start screen's practice choice for the next games the keyboard plays, as --practice
// takes it ("visible", "from=500", both with a comma; "" for the real game). Returns null,
// or a line naming what is wrong.
EMSCRIPTEN_KEEPALIVE const char* zirk_choose_practice(const char* option) {
    PracticeSettings practice;
    const std::string_view text = option;
    if (!text.empty() && !ParsePracticeOption(text, practice, Game.Error)) return Game.Error.c_str();
    Game.Chosen = practice;
    return nullptr;
}

// "PRACTICE visible from 500" while the game is a practice game, else "".
EMSCRIPTEN_KEEPALIVE const char* zirk_practice_title() {
    Game.Text = PracticeTitleText(Game.Host.Practice());
    return Game.Text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* zirk_report() { return Game.Host.ReportText(); }

// What a screen reader is told as it changes: player 0's level, section and grade, as
// "level<TAB>section<TAB>grade" (the grade as the report names it).
EMSCRIPTEN_KEEPALIVE const char* zirk_announced() {
    char16_t grade[GradeTextCapacity];
    FormatGrade(Players[0].Grade, grade);
    Game.Text = std::to_string(Players[0].Level) + '\t' + std::to_string(Players[0].Section) + '\t';
    AppendUtf8(Game.Text, grade);
    return Game.Text.c_str();
}

// The game so far as a key script for zirk-sim; a watched game's record as it was given.
EMSCRIPTEN_KEEPALIVE const char* zirk_record() {
    return Game.Watch.Active() ? Game.Watch.Script().c_str() : Game.Host.RecordScript();
}

}  // extern "C"
