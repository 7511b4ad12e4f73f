/*
 * Plays headless games for tests: the autoplayer's keys are recorded as a script, or a given
 * script is played and the global records returned. Both reset the game globals before building
 * the host.
 */
#include "tests/viewer/watched_game.h"

#include "host/main_loop.h"
#include "platform/headless/headless_host.h"
#include "state/player_state.h"
#include "tests/support/autoplayer.h"

namespace zirk::testing {

std::vector<ScriptRun> AutoplayedScript(uint32_t tickSeed, uint32_t frameLimit) {
    std::vector<ScriptRun> runs;
    ResetGameGlobals();
    HeadlessHost host(tickSeed, {});
    Autoplayer player(tickSeed);
    auto play = [&](HeadlessHost& h, uint32_t) {
        h.Keys[0] = player.NextKeys(Players[0]);
        // Equal keys on successive frames lengthen the last run: keys A, A, B become runs of 2 and
        // 1.
        if (!runs.empty() && runs.back().Keys == h.Keys[0]) {
            ++runs.back().Frames;
        } else {
            runs.push_back({h.Keys[0], false, 1});
        }
    };
    host.SetFrameHook(play);
    RunGame(host, frameLimit);
    return runs;
}

GameRecords StraightRun(uint32_t tickSeed, const std::vector<ScriptRun>& script, uint32_t frames) {
    ResetGameGlobals();
    HeadlessHost host(tickSeed, script);
    RunGame(host, frames);
    return Records;
}

}  // namespace zirk::testing
