/*
 * Starts, steps and ends a game over a ConsoleHost. Each frame waits, samples keys, applies
 * control events and presents the grid the previous frame left, then clears GameScreen and fills
 * it again as players and actors are updated, so the display trails play by one frame. Running is
 * shared state: a value other than 1 at a frame's end stops the game, unless player 0 is already
 * game over.
 */
#include "host/main_loop.h"

#include "state/game_records.h"
#include "game/init_player.h"
#include "state/input_state.h"
#include "game/phase_machine.h"
#include "state/player_state.h"
#include "host/console_host.h"
#include "host/control_events.h"
#include "host/key_record.h"
#include "host/report.h"
#include "host/running.h"
#include "state/playfield.h"
#include "render/actors.h"
#include "render/draw_queue.h"
#include "render/screen_buffer.h"

namespace zirk {

namespace {

void ShowGameReport(ConsoleHost& host, const PlayerState& player) {
    char16_t text[ReportCapacity];
    FormatReport(player, text);
    host.ShowReport(text);
}

}  // namespace

void ResetGameGlobals() {
    Records = GameRecords{};
    BlockingInput = false;
    Paused = false;
    Running = 0;
}

namespace {

void MakePlayers(ConsoleHost& host) {
    TickSeed = host.GetTickCount();
    const PracticeSettings practice = host.Practice();
    Players[0] = InitPlayer(0, PlayerZeroModeFlagsFor(practice), 0, practice.FromLevel);
    Players[1] = InitPlayer(1, ModeFlags::PlayerOne, 0);
    Players[0].StateFlags |= StateFlags::Playing | StateFlags::StartRequest;
}

}  // namespace

bool StartGame(ConsoleHost& host) {
    host.Open();
    MakePlayers(host);
    return Running == 1;
}

void StartNextGame(ConsoleHost& host) {
    ResetGameGlobals();
    // The reset has just left Running at 0, and RunFrame would answer Stopped after one frame.
    Running.store(1);
    MakePlayers(host);
}

FrameOutcome RunFrame(ConsoleHost& host, KeyRecord* record) {
    host.WaitForFrame();
    host.SampleKeys();
    ApplyControlEvents(host.Controls);
    if (Paused) {
        // The same grid again, for a backend to show the pause beside it.
        host.Present(GameScreen);
        // Paused frames leave before FrameCounter and AddFrame, so a record holds played frames
        // only.
        return Running == 1 ? FrameOutcome::Continue : FrameOutcome::Stopped;
    }
    FrameCounter += 1;
    // The same key sample drives UpdateHeldAndPressed below, so the record matches what the game
    // acted on.
    if (record != nullptr) record->AddFrame(host.Keys[0], host.Controls.Has(ControlEvent::Escape));
    // The grid drawn last frame; all zero on the first.
    host.Present(GameScreen);
    UpdateHeldAndPressed(host.Keys);
    ClearToBackground(GameScreen);
    RunDrawQueue(GameScreen);
    UpdatePlayer(Players[0]);
    DisplayPlayer(Players[0]);
    UpdatePlayer(Players[1]);
    DisplayPlayer(Players[1]);
    RunActors();

    // Game over is tested first: an Escape in the same frame still gets the report.
    if (IsGameOver(Players[0])) {
        // The game has no more frames: its record is whole while the box waits.
        if (record != nullptr) record->Finish();
        ShowGameReport(host, Players[0]);
        return FrameOutcome::GameOver;
    }
    return Running == 1 ? FrameOutcome::Continue : FrameOutcome::Stopped;
}

void EndGame(ConsoleHost& host, KeyRecord* record) {
    // After a game over the record is already finished, and this second Finish writes nothing.
    if (record != nullptr) record->Finish();
    host.Close();
}

GameEnd RunGame(ConsoleHost& host, uint32_t frameLimit) {
    // Made before StartGame, so the console is also closed when start-up throws or returns false.
    EndGameOnExit endOnExit(host);
    if (!StartGame(host)) return GameEnd::Stopped;
    for (uint32_t framesRun = 1;; ++framesRun) {
        switch (RunFrame(host)) {
            case FrameOutcome::GameOver: return GameEnd::GameOver;
            case FrameOutcome::Stopped: return GameEnd::Stopped;
            case FrameOutcome::Continue: break;
        }
        // Tested after the outcome: with frameLimit 1, a game over in the first frame is still
        // reported as GameOver.
        if (frameLimit != 0 && framesRun == frameLimit) return GameEnd::FrameLimit;
    }
}

}  // namespace zirk
