/*
 * Plays a key script through the core's global records without waiting between frames, noting the
 * clock after each one, then restores the globals it borrowed. Record text is parsed first and
 * takes the same path.
 */
#include "viewer/record_pace.h"

#include <memory>

#include "host/main_loop.h"
#include "host/running.h"
#include "state/game_records.h"
#include "viewer/replay_feed.h"

namespace zirk {

bool PaceOfScript(const KeyScript& script, LevelClocks& clocks) {
    clocks.Clear();
    // Leaves before any global is touched, with clocks already emptied.
    if (script.Runs.empty()) return false;
    const auto saved = std::make_unique<GameRecords>(Records);
    const uint8_t running = Running.load();
    const bool blocking = BlockingInput, paused = Paused;
    BlockingInput = false;
    Paused = false;
    Running.store(1);

    ReplayFeed feed(script.Seed, script.Runs, script.Practice);
    Records = GameRecords{};
    bool whole = StartGame(feed);
    if (whole) clocks.Observe(Players[0]);
    while (whole) {
        const FrameOutcome outcome = RunFrame(feed);
        clocks.Observe(Players[0]);
        // Only a stop makes the result false; a game over or the script's last frame leaves it
        // true.
        if (outcome == FrameOutcome::Stopped) whole = false;
        if (outcome != FrameOutcome::Continue || feed.EndsHere()) break;
    }

    Records = *saved;
    // A stop that came meanwhile stands.
    if (Running.load() == 1) Running.store(running);
    BlockingInput = blocking;
    Paused = paused;
    return whole;
}

bool PaceOfRecord(std::string_view text, LevelClocks& clocks) {
    const KeyScriptParse parse = ParseKeyScript(text);
    // Text that fails here leaves clocks as it was, since PaceOfScript does the clearing.
    return parse.Ok && parse.Script.HasSeed && PaceOfScript(parse.Script, clocks);
}

bool AnyKeyPressed(const KeyScript& script) {
    for (const ScriptRun& run : script.Runs) {
        // A run with only an Escape does not count.
        if (run.Keys != 0) return true;
    }
    return false;
}

}  // namespace zirk
