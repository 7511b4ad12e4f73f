// Runs the game's own main loop over the headless host: a seed and a key script in, the
// state, the screen and the report out.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "state/input_state.h"
#include "state/player_state.h"
#include "state/run_counters.h"
#include "host/main_loop.h"
#include "host/running.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/key_script.h"
#include "render/screen_buffer.h"
#include "tools/zirk-sim/options.h"
#include "tools/zirk-sim/state_json.h"
#include "tools/zirk-sim/text_output.h"

namespace {

constexpr int BadInput = 2;

int Fail(const std::string& problem) {
    std::fprintf(stderr, "zirk-sim: %s\n", problem.c_str());
    return BadInput;
}

constexpr size_t ReadPiece = 64 * 1024;

// Reads and parses the script piece by piece, stopping at the first bad token, so neither
// endless nor oversized input is ever held whole.
bool ReadScript(const std::string& path, zirk::KeyScript& script, std::string& error) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : path;
    std::FILE* file = standardInput ? stdin : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot read script " + zirk::QuotedForMessage(path) + ": " + std::strerror(errno);
        return false;
    }
    zirk::KeyScriptParser parser;
    std::vector<char> piece(ReadPiece);
    size_t got;
    bool parsing = true;
    while (parsing && (got = std::fread(piece.data(), 1, piece.size(), file)) > 0) {
        parsing = parser.Feed(std::string_view(piece.data(), got));
    }
    const bool readFailed = parsing && std::ferror(file) != 0;
    const int readError = errno;
    if (!standardInput) std::fclose(file);
    if (readFailed) {
        error = "cannot read script " +
                (standardInput ? std::string("from standard input") : zirk::QuotedForMessage(path)) + ": " +
                std::strerror(readError);
        return false;
    }
    zirk::KeyScriptParse parse = parser.Finish();
    if (!parse.Ok) {
        error = "script " + zirk::QuotedForMessage(name) + ", " + parse.Error;
        return false;
    }
    script = std::move(parse.Script);
    return true;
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
    if (options.ShowVersion) return std::fputs("zirk-sim " ZIRK_VERSION "\n", stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;

    KeyScript script;
    if (options.HasScript) {
        std::string error;
        if (!ReadScript(options.ScriptPath, script, error)) return Fail(error);
    }
    const uint32_t frames = options.HasFrames            ? options.Frames
                            : script.FrameCount > 0 ? static_cast<uint32_t>(script.FrameCount)
                                                    : 1;

    ResetGameGlobals();
    HeadlessHost host(options.Seed, std::move(script.Runs));
    const GameEnd end = RunGame(host, frames);

    std::string out;
    if (options.DumpState) {
        const sim::RunSummary run{host.PresentCount(), EndName(end), TickSeed, FrameCounter, Running.load()};
        sim::AppendStateJson(out, run, Input, Players[0]);
        out += '\n';
    }
    if (options.DumpScreen) sim::AppendScreen(out, GameScreen);
    if (options.DumpReport && end == GameEnd::GameOver) {
        sim::AppendUtf8(out, host.ReportText());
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
    return BadInput;
}
