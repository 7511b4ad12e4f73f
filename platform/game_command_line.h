#pragma once
// The game's command line, shared by its executables: the game takes no arguments but
// --version and --help, which answer without a console and end the program.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#ifndef ZIRK_VERSION
#error "ZIRK_VERSION must name the project's version (set by CMake)"
#endif

namespace zirk {

// Called by main before the console is touched. Returns -1 to start the game, else the
// exit status: 0 after --version or --help, 2 for any other argument.
template <typename Char>
int HandleGameCommandLine(int argc, const Char* const* argv) {
    if (argc < 2) return -1;
    const std::basic_string_view<Char> argument = argv[1];
    const auto is = [&](std::string_view word) {
        return argument.size() == word.size() && std::equal(word.begin(), word.end(), argument.begin());
    };
    if (argc == 2 && is("--version")) {
        std::fputs("zirk " ZIRK_VERSION "\n", stdout);
        return 0;
    }
    if (argc == 2 && is("--help")) {
        std::fputs("Usage: zirk [--version | --help]\n"
                   "A falling-block puzzle game for text consoles of 80 by 50 cells or more.\n"
                   "Keys: Left, Right shift; Down soft drop; Up hard drop; A, D turn counter-clockwise;\n"
                   "S turns clockwise; Escape quits; F3 steps one frame per key, F4 runs again.\n",
                   stdout);
        return 0;
    }
    // Printable ASCII as it is, anything else as '?': one line whatever the argument.
    std::string shown;
    for (const Char c : argument.substr(0, 40)) shown += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    std::fprintf(stderr, "zirk: unknown argument \"%s\" (zirk takes only --version or --help)\n", shown.c_str());
    return 2;
}

}  // namespace zirk
