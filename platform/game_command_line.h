/*
 * Turns argv, in narrow or wide characters, into a GameCommandLine before there is a console.
 * ParseGameCommandLine goes through the arguments once: options that stand alone return at once,
 * the others fill their fields and let the loop go on, and a mistake ends it through RefuseInput.
 * The caller has to look at ExitStatus first; the other fields count only while it is -1. Text
 * from the command line passes through Shown before it reaches a message.
 */
#pragma once
// The game's command line, shared by its executables: [--record FILE | --replay FILE],
// --practice SETTINGS, --panel and --no-panel, and --version and --help, which answer without a
// console and end the program.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "host/exit_status.h"
#include "host/practice.h"

#ifndef ZIRK_VERSION
#error "ZIRK_VERSION must name the project's version (set by CMake)"
#endif

namespace zirk {

// One line on standard error for input the game cannot use; returns BadInputStatus.
inline int RefuseInput(const std::string& problem) {
    // The text goes through %s and is not itself the format, so a percent sign in a file name or
    // argument is printed as it stands.
    std::fprintf(stderr, "zirk: %s\n", problem.c_str());
    return BadInputStatus;
}

// The parser's result, with Char as the type of main's arguments. The paths point into argv and
// are not copies, so argv must outlive this object and keep its strings unchanged.
template <typename Char>
struct GameCommandLine {
    int ExitStatus = -1;  // -1: start the game; else the program's exit status
    const Char* RecordPath = nullptr;  // --record FILE
    const Char* ReplayPath = nullptr;  // --replay FILE
    // ShowPanel and WidePanel together hold three states: true and false with neither option, true
    // and true after --panel, false and false after --no-panel. The parser also reads these
    // defaults as "not given yet", so a changed default would upset its tests for repeats.
    bool ShowPanel = true;             // cleared by --no-panel
    PracticeSettings Practice;         // --practice SETTINGS
    bool ShowKeys = false;             // --keys: print the keys in force, play no game
    bool WidePanel = false;            // --panel: the panel insisted on (the console's 96 columns)
    bool ShowScores = false;           // --scores: print the best games and end
    bool ShowStats = false;            // --stats: print the player's progress and end (the terminal)
    bool RebuildResults = false;       // --rebuild-results: replay every kept game for its results
};

namespace command_line {

constexpr const char* TerminalUsage = "Usage: zirk [--record FILE | --replay FILE|best|last|N] [--practice SETTINGS]\n"
                                      "            [--panel | --no-panel]\n"
                                      "       zirk [--board URL] --ranked | --daily [--record FILE] [--panel | --no-panel]\n"
                                      "       zirk [--board URL] --join NAME | --submit N|last|best|pending\n"
                                      "       zirk --keys | --scores | --stats | --rebuild-results | --help | --version\n";
// Has no --stats, because the parser takes that option only with hasPanel; the two must change
// together.
constexpr const char* ConsoleUsage = "Usage: zirk [--record FILE | --replay FILE|best|last|N] [--practice SETTINGS]\n"
                                     "            [--panel | --no-panel]\n"
                                     "       zirk --keys | --scores | --rebuild-results | --help | --version\n";

// The help is cut into pieces so that both programs can share most of it. The pieces are printed
// one after another with fputs, which adds no line end, so each must end with its own, and so must
// a home's homeHelp.
constexpr const char* HelpOptions =
    "A falling-block puzzle game for text consoles of 80 by 50 cells or more.\n"
    "\n"
    "Options:\n"
    "  --record FILE  write the game to FILE as a key script, frame by frame\n"
    "  --replay FILE  watch the game in FILE again (one game), with the keys below\n"
    "  --replay best|last|N\n"
    "                 watch a kept game again: the best, the last one played, or the\n"
    "                 N-th of --scores (a file of such a name: ./best)\n"
    "  --scores       print the ten best kept games and the best time of each section\n"
    "  --rebuild-results\n"
    "                 make the results index again by replaying every kept game\n"
    "  --practice SETTINGS\n"
    "                 a practice game: visible (locked blocks stay in sight), from=L\n"
    "                 (start at level L: 100, 200, ..., 900) or both, visible,from=L\n";
constexpr const char* HelpRest =
    "  --keys         show the keys in force and where each came from\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "\n"
    "Keys: Left, Right shift; Down soft drop; Up hard drop; A, D turn counter-clockwise;\n"
    "S turns clockwise; P pauses and goes on; Escape quits; F3 steps one frame per key,\n"
    "F4 runs again. Lines such as \"left = Left h\" in zirk.conf choose other keys for\n"
    "left, right, soft-drop, hard-drop, turn-left, turn-right and pause.\n";
constexpr const char* TerminalKeysFileHelp =
    "zirk.conf is $XDG_CONFIG_HOME/zirk/zirk.conf, or ~/.config/zirk/zirk.conf.\n"
    "Its line \"palette = colour-blind\" or \"high-contrast\" sets the terminal's colours.\n"
    "A terminal without key releases (xterm, tmux) holds a key only after the keyboard's\n"
    "repeat delay: xset r rate 180 40 (X), the desktop's keyboard settings or kbdrate\n"
    "(Linux console) shorten it; kitty, foot, Ghostty or WezTerm have no such delay.\n";
constexpr const char* ConsoleKeysFileHelp = "zirk.conf is %APPDATA%\\ZIRK\\zirk.conf.\n";
constexpr const char* ViewerHelp =
    "Watching a replay: Space pauses and plays on; Right, Left 10 s forwards, backwards;\n"
    "Up, Down 1 minute; . and , a frame forwards, backwards while paused; 1 to 5 speed\n"
    "1/4x, 1/2x, 1x, 2x, 4x; Home, End the first, the last frame; v shows hidden blocks;\n"
    "Escape ends it.\n";
constexpr const char* PlayAgainHelp =
    "After the report: Enter or Space plays again (with --record, into FILE-2, FILE-3, ...),\n"
    "Escape quits.\n";
constexpr const char* HelpEnd =
    "\n"
    "A recorded game plays again with zirk --replay FILE, or zirk-sim FILE --dump report.\n"
    "More in zirk(6) and the README.\n";
constexpr const char* PanelHelp =
    "  --panel        the side panel always: wait for a terminal 96 columns wide\n"
    "                 (without it, the panel is shown where there is room)\n"
    "  --no-panel     no side panel beside the grid\n";
constexpr const char* WidePanelHelp =
    "  --panel        a console 96 columns wide, with the side panel left of the grid\n"
    "  --no-panel     a console 80 columns wide, no side panel (as without either)\n";
constexpr const char* StatsHelp =
    "  --stats        print your progress: games kept, time played, and a chart of the\n"
    "                 grade and the level of each game\n";
constexpr const char* KeptHelp =
    "\n"
    "Every game played is kept in the data folder ($ZIRK_DATA_DIR, an absolute path, else\n"
    "$XDG_DATA_HOME/zirk or ~/.local/share/zirk; %LOCALAPPDATA%\\ZIRK on Windows):\n"
    "games/ holds each game as a key script, results.txt one line of results per game.\n"
    "Back up the whole folder; a game cut short by a kill is kept as stopped.\n";

// Printable ASCII as it is, anything else as '?': one line whatever the argument.
template <typename Char>
std::string Shown(std::basic_string_view<Char> argument) {
    std::string shown;
    // Only the first 40 characters are kept. Where char is signed, a byte from 0x80 up is negative
    // and fails the first test, so it becomes '?' as well: a two-byte UTF-8 letter shows as two
    // question marks, the same letter in one wide character as one.
    for (const Char c : argument.substr(0, 40)) shown += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    return shown;
}

}  // namespace command_line

// Called by main before the console is touched. hasPanel: the terminal's game, whose panel is
// shown wherever there is room (its usage and help; the console's is asked for). homeHelp: the options a home adds, for --help. A bad command line
// gets one line on standard error and status 2.
template <typename Char>
GameCommandLine<Char> ParseGameCommandLine(int argc, const Char* const* argv, bool hasPanel,
                                           const char* homeHelp = nullptr) {
    GameCommandLine<Char> result;
    // Prints the line, sets the status and returns a copy of result, so fields filled before the
    // mistake are still in it.
    const auto fail = [&](const std::string& problem) {
        result.ExitStatus = RefuseInput(problem + " (see zirk --help)");
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        const std::basic_string_view<Char> argument = argv[i];
        // Words are narrow while the argument may be wide, so they are compared character by
        // character. The sizes are tested first, which keeps std::equal from reading past the
        // argument's end. Only the whole word matches: --replay=FILE is an unknown argument.
        const auto is = [&](std::string_view word) {
            return argument.size() == word.size() && std::equal(word.begin(), word.end(), argument.begin());
        };
        if (is("--version") || is("--help") || is("--keys")) {
            // A count of 2 is the program's name and this option, so other arguments are refused
            // whether they come before or after it.
            if (argc != 2) return fail(command_line::Shown(argument) + " takes no other argument");
            if (is("--keys")) {
                // ExitStatus stays -1: the keys in force depend on zirk.conf, which is read after
                // the command line, so the caller has to print them.
                result.ShowKeys = true;
                return result;
            }
            if (is("--version")) {
                // ZIRK_VERSION is joined to its neighbours by the preprocessor's rules for
                // adjacent strings, so it must be defined as a quoted string.
                std::fputs("zirk " ZIRK_VERSION "\n", stdout);
            } else {
                std::fputs(hasPanel ? command_line::TerminalUsage : command_line::ConsoleUsage, stdout);
                std::fputs(command_line::HelpOptions, stdout);
                std::fputs(hasPanel ? command_line::PanelHelp : command_line::WidePanelHelp, stdout);
                if (hasPanel) std::fputs(command_line::StatsHelp, stdout);
                std::fputs(command_line::HelpRest, stdout);
                std::fputs(hasPanel ? command_line::TerminalKeysFileHelp : command_line::ConsoleKeysFileHelp, stdout);
                std::fputs(command_line::ViewerHelp, stdout);
                // Only the terminal game offers another game after the report.
                if (hasPanel) std::fputs(command_line::PlayAgainHelp, stdout);
                if (homeHelp != nullptr) std::fputs(homeHelp, stdout);
                std::fputs(command_line::KeptHelp, stdout);
                std::fputs(command_line::HelpEnd, stdout);
            }
            result.ExitStatus = 0;
            return result;
        }
        if (is("--record") || is("--replay")) {
            const bool record = is("--record");
            const char* name = record ? "--record" : "--replay";
            // The next argument is taken as the value whatever it looks like, even with leading
            // dashes. The words best, last and N are passed on unchanged; TakeReplay tells them
            // from file names.
            if (i + 1 >= argc) return fail(std::string(name) + " needs a file");
            if ((record ? result.RecordPath : result.ReplayPath) != nullptr) {
                return fail(std::string(name) + " given twice");
            }
            (record ? result.RecordPath : result.ReplayPath) = argv[++i];
            // Tested after each path is stored, so the pair is refused in either order.
            if (result.RecordPath != nullptr && result.ReplayPath != nullptr) {
                return fail("--record and --replay cannot be used together");
            }
            continue;
        }
        if (is("--practice")) {
            if (i + 1 >= argc) return fail("--practice needs its settings");
            if (result.Practice.Any()) return fail("--practice given twice");
            std::string error;
            // Shown serves here to make narrow text for the settings parser. Its cut at 40
            // characters leaves room for the longest form in the help, visible,from=900, which has
            // 16; longer settings would need a larger cut.
            if (!ParsePracticeOption(command_line::Shown(std::basic_string_view<Char>(argv[++i])), result.Practice, error)) {
                return fail("--practice: " + error);
            }
            continue;
        }
        if (is("--no-panel") || is("--panel")) {
            const bool panel = is("--panel");
            // An option counts as given when its field has left its default. For --no-panel
            // --panel, the second word finds WidePanel still false and passes here, then finds
            // ShowPanel false and is refused below as a conflict.
            if (panel ? result.WidePanel : !result.ShowPanel) {
                return fail(std::string(panel ? "--panel" : "--no-panel") + " given twice");
            }
            if (panel ? !result.ShowPanel : result.WidePanel) {
                return fail("--panel and --no-panel cannot be used together");
            }
            (panel ? result.WidePanel : result.ShowPanel) = panel;
            continue;
        }
        // Without hasPanel, --stats does not match here and ends as an unknown argument.
        if (is("--scores") || is("--rebuild-results") || (hasPanel && is("--stats"))) {
            if (argc != 2) return fail(command_line::Shown(argument) + " takes no other argument");
            (is("--scores") ? result.ShowScores : is("--stats") ? result.ShowStats : result.RebuildResults) = true;
            // ExitStatus is still -1, so the caller must act on the flag before it starts a game.
            return result;
        }
        // Reached by whatever matched nothing above, a bare file name or an empty argument
        // included.
        return fail("unknown argument \"" + command_line::Shown(argument) + "\"");
    }
    // A record names the settings it was played with.
    if (result.ReplayPath != nullptr && result.Practice.Any()) {
        // This waits until the loop is over, so the order of the two options does not matter.
        // --practice with --record is allowed.
        return fail("--practice and --replay cannot be used together: a record names its own settings");
    }
    // With no arguments the loop does not run and the defaults come back: a normal game, with no
    // record named.
    return result;
}

}  // namespace zirk
