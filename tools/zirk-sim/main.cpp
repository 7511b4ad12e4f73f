// Runs the game's own main loop over the headless host: a seed and a key script in, the
// state, the screen and the report out.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "state/input_state.h"
#include "state/player_state.h"
#include "state/game_records.h"
#include "host/exit_status.h"
#include "host/main_loop.h"
#include "host/running.h"
#include "platform/headless/headless_host.h"
#include "script/key_script.h"
#include "script/script_file.h"
#include "render/screen_buffer.h"
#include "tools/zirk-sim/options.h"
#include "script/state_json.h"
#include "script/text_output.h"

namespace {

int Fail(const std::string& problem) {
    std::fprintf(stderr, "zirk-sim: %s\n", problem.c_str());
    return zirk::BadInputStatus;
}

const char* EndName(zirk::GameEnd end) {
    switch (end) {
        case zirk::GameEnd::GameOver: return "gameover";
        case zirk::GameEnd::Stopped: return "escape";
        case zirk::GameEnd::FrameLimit: return nullptr;
    }
    return nullptr;
}

int RunSim(int argc, char** argv) {
    using namespace zirk;
#ifdef _WIN32
    // The same bytes on every platform: no line-break translation either way.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const sim::OptionsParse parsed = sim::ParseOptions(argc, argv);
    if (!parsed.Ok) return Fail(parsed.Error);
    const sim::SimOptions& options = parsed.Options;
    if (options.ShowHelp) return std::fputs(sim::Usage, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    if (options.ShowVersion) return std::fputs("zirk-sim " ZIRK_VERSION "\n", stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;

    KeyScript script;
    if (options.HasScript) {
        std::string error;
        if (!ReadScriptFile(options.ScriptPath, script, error)) return Fail(error);
    }
    const uint32_t frames = options.HasFrames            ? options.Frames
                            : script.FrameCount > 0 ? static_cast<uint32_t>(script.FrameCount)
                                                    : 1;

    // An explicit --seed wins over the script's seed line.
    const uint32_t seed = options.HasSeed ? options.Seed : script.HasSeed ? script.Seed : 0;
    ResetGameGlobals();
    HeadlessHost host(seed, std::move(script.Runs));
    // And an explicit --practice over the seed line's settings.
    host.SetPractice(options.HasPractice ? options.Practice : script.Practice);
    const GameEnd end = RunGame(host, frames);

    std::string out;
    if (options.DumpState) {
        const RunSummary run{host.PresentCount(), EndName(end), TickSeed, FrameCounter, Running.load()};
        AppendStateJson(out, run, Input, Players[0]);
        out += '\n';
    }
    if (options.DumpScreen) AppendScreen(out, GameScreen);
    if (options.DumpReport && end == GameEnd::GameOver) {
        AppendUtf8(out, host.ReportText());
        out += '\n';
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "zirk-sim: cannot write standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever goes wrong, the caller gets one line and a status, never an abort.
    try {
        return RunSim(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("zirk-sim: out of memory\n", stderr);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zirk-sim: %s\n", error.what());
    } catch (...) {
        std::fputs("zirk-sim: unexpected error\n", stderr);
    }
    return zirk::BadInputStatus;
}
