#pragma once
// A game played by the autoplayer through the real main loop and recorded as the game
// records it, with its results as the live game makes them.
#include <string>

#include "host/key_record.h"
#include "host/main_loop.h"
#include "platform/headless/headless_host.h"
#include "results/game_result.h"
#include "state/player_state.h"
#include "state/game_records.h"
#include "tests/support/autoplayer.h"

namespace zirk::testing {

struct PlayedGame {
    std::string Script;
    GameResult Live;
};

inline bool AppendToString(void* context, const char* bytes, size_t count) {
    static_cast<std::string*>(context)->append(bytes, count);
    return true;
}

// Plays until the game is over or frameLimit frames have run; escapeAtEnd: the last frame
// has the player's Escape.
inline PlayedGame PlayAutoGame(uint32_t seed, uint32_t frameLimit, bool escapeAtEnd = false) {
    PlayedGame game;
    ResetGameGlobals();
    HeadlessHost host(seed, {});
    KeyRecord record(&AppendToString, &game.Script);
    Autoplayer player(seed);
    auto hook = [&](HeadlessHost& h, uint32_t frame) {
        h.Keys[0] = player.NextKeys(Players[0]);
        if (escapeAtEnd && frame == frameLimit) h.Controls.Add(ControlEvent::Escape);
    };
    host.SetFrameHook(hook);
    StartGame(host);
    record.Begin({TickSeed});
    FrameOutcome outcome = FrameOutcome::Continue;
    for (uint32_t frame = 0; frame < frameLimit && outcome == FrameOutcome::Continue; ++frame) {
        outcome = RunFrame(host, &record);
    }
    record.Finish();
    game.Live = ResultOfPlayer(Players[0],
                               EndingOf(Players[0], outcome == FrameOutcome::GameOver,
                                        host.Controls.Has(ControlEvent::Escape)),
                               GameIdentity{TickSeed}, FrameCounter);
    ResetGameGlobals();
    return game;
}

}  // namespace zirk::testing
