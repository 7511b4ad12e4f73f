/*
 * Turns a key script back into a result by running the whole game on a headless host. The script
 * is checked first, then the game globals are reset, the game is run for exactly the script's
 * frames, and the result is read from those globals before they are reset again.
 */
#include "platform/store/replayed_result.h"

#include "state/game_records.h"
#include "host/main_loop.h"
#include "platform/headless/headless_host.h"
#include "script/key_script.h"
#include "results/game_file_name.h"

namespace zirk {


bool ReplayedResult(std::string_view scriptText, std::string_view fileName, GameResult& result, std::string& error) {
    KeyScriptParse parse = ParseKeyScript(scriptText);
    if (!parse.Ok) {
        error = parse.Error;
        return false;
    }
    if (!parse.Script.HasSeed) {
        error = "no seed line";
        return false;
    }
    if (parse.Script.FrameCount == 0 || parse.Script.FrameCount > MaxScriptFrames) {
        error = "no frames";
        return false;
    }
    // Taken before the runs are moved into the host, which leaves the script's own list unusable.
    const bool lastHasEscape = !parse.Script.Runs.empty() && parse.Script.Runs.back().Escape;
    const uint32_t frames = static_cast<uint32_t>(parse.Script.FrameCount);
    const GameIdentity identity = parse.Script.Identity();
    ResetGameGlobals();
    HeadlessHost host(parse.Script.Seed, std::move(parse.Script.Runs));
    // A practice game replays with the settings its seed line names.
    host.SetPractice(identity.Practice);
    const GameEnd end = RunGame(host, frames);
    if (Players[0].Phase == GamePhase::Ready) {
        error = "a game that never started";
        return false;
    }
    // Running out of script is not by itself an escape: a stopped game is passed on as one only
    // when the last run holds Escape.
    result = ResultOfPlayer(Players[0], EndingOf(Players[0], end == GameEnd::GameOver, end == GameEnd::Stopped && lastHasEscape),
                            identity, FrameCounter);
    result.File = fileName;
    result.When = WhenOfFileName(fileName);
    ResetGameGlobals();
    return true;
}

}  // namespace zirk
