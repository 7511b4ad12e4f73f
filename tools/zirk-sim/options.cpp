/*
 * Turns the command line into one OptionsParse in a single left-to-right pass. ParseOptions
 * matches each argument, hands an option's value to the parser for it and returns at the first
 * problem with Ok still false and Error filled in. ParseDump splits the one value that is a list.
 * The Has flags record what was given, so the caller can tell an explicit --seed 0 from no seed at
 * all and fall back to the script's own settings. The script is not opened here, only its path is
 * kept.
 */
#include "tools/zirk-sim/options.h"

#include <string_view>

#include "script/key_script.h"

namespace zirk::sim {

const char* const Usage =
    "Usage: zirk-sim [--seed N] [--frames N] [--dump WHAT[,WHAT...]]\n"
    "                [--practice SETTINGS] [SCRIPT]\n"
    "       zirk-sim --help | -h | --version\n"
    "\n"
    "Runs the game headless: a tick seed and a key script in, its state, screen and report out.\n"
    "\n"
    "Options:\n"
    "  --seed N     the tick seed, decimal or 0x hex (default: the script's # seed line, else 0)\n"
    "  --frames N   frames to run, at least 1 (default: the frames the script spells out)\n"
    "  --dump WHAT  what to print, comma-separated: state, screen, report (default: state)\n"
    "  --practice SETTINGS\n"
    "               a practice game: visible (the stack stays in sight), from=L\n"
    "               (start at level L: 100, 200, ..., 900) or visible,from=L\n"
    "               (default: the settings on the script's # seed line, else none)\n"
    "  SCRIPT       a key script file, or - for standard input (default: no keys)\n"
    "  --help, -h   show this text\n"
    "  --version    show the version\n"
    "\n"
    "Bad input: one line on standard error and status 2. More in zirk-sim(1) and the README.\n";

namespace {

bool ParseDump(std::string_view list, SimOptions& options, std::string& error) {
    // The list replaces the default instead of adding to it, so "screen" prints the screen without
    // the state, and a second --dump replaces the first.
    options.DumpState = options.DumpScreen = options.DumpReport = false;
    size_t start = 0;
    while (true) {
        const size_t comma = list.find(',', start);
        const std::string_view item = list.substr(start, comma == std::string_view::npos ? list.npos : comma - start);
        if (item == "state") options.DumpState = true;
        else if (item == "screen") options.DumpScreen = true;
        else if (item == "report") options.DumpReport = true;
        else {
            error = "--dump: unknown section " + QuotedForMessage(item) + " (expected state, screen or report)";
            return false;
        }
        if (comma == std::string_view::npos) return true;
        // After a trailing comma start equals the list's length, which substr still accepts:
        // "state," yields "state", then an empty item, refused as an unknown section.
        start = comma + 1;
    }
}

}  // namespace

OptionsParse ParseOptions(int argc, const char* const* argv) {
    OptionsParse result;
    SimOptions& options = result.Options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version") {
            // Leaving the loop goes straight to Ok, so arguments after this one are not checked,
            // while a bad one before it has already returned its error.
            options.ShowVersion = true;
            break;
        }
        if (argument == "--help" || argument == "-h") {
            options.ShowHelp = true;
            break;
        }
        const bool takesValue =
            argument == "--seed" || argument == "--frames" || argument == "--dump" || argument == "--practice";
        if (takesValue) {
            if (i + 1 >= argc) {
                result.Error = std::string(argument) + " needs a value";
                return result;
            }
            // The next argument is the value whatever it looks like, even with a leading dash, and
            // advancing i keeps the loop from reading it again as an option.
            const std::string_view value = argv[++i];
            if (argument == "--seed") {
                if (!ParseWholeNumber(value, options.Seed)) {
                    result.Error = "--seed: " + QuotedForMessage(value) +
                                   " is not a number from 0 to 4294967295 (decimal or 0x hex)";
                    return result;
                }
                options.HasSeed = true;
            } else if (argument == "--frames") {
                uint32_t frames = 0;
                // The number parser takes hex too, so a prefix is refused here: "0x10" has its x
                // at index 1. The size test comes first because a value of one character, or none,
                // has no index 1 to read.
                const bool decimal = value.size() < 2 || (value[1] != 'x' && value[1] != 'X');
                if (!decimal || !ParseWholeNumber(value, frames) || frames == 0) {
                    result.Error = "--frames: " + QuotedForMessage(value) +
                                   " is not a decimal number from 1 to 4294967295";
                    return result;
                }
                options.HasFrames = true;
                options.Frames = frames;
            } else if (argument == "--practice") {
                if (!ParsePracticeOption(value, options.Practice, result.Error)) {
                    result.Error = "--practice: " + result.Error;
                    return result;
                }
                options.HasPractice = true;
            } else if (!ParseDump(value, options, result.Error)) {
                return result;
            }
        } else if (argument.size() > 1 && argument[0] == '-') {
            result.Error = "unknown option " + QuotedForMessage(argument);
            return result;
        } else if (options.HasScript) {
            result.Error = "more than one script: " + QuotedForMessage(options.ScriptPath) + " and " +
                           QuotedForMessage(argument);
            return result;
        } else {
            // A lone "-" arrives here as well, since the option test above asks for more than one
            // character.
            options.HasScript = true;
            options.ScriptPath = argument;
        }
    }
    result.Ok = true;
    return result;
}

}  // namespace zirk::sim
