#pragma once
#include <cstdint>
#include <string>

#include "host/practice.h"

namespace zirk::sim {

struct SimOptions {
    bool ShowVersion = false;  // --version: print the version and run nothing
    bool ShowHelp = false;     // --help or -h: print Usage and run nothing
    bool HasSeed = false;
    uint32_t Seed = 0;
    bool HasFrames = false;
    uint32_t Frames = 0;  // at least 1 when given
    bool DumpState = true;
    bool DumpScreen = false;
    bool DumpReport = false;
    bool HasPractice = false;  // --practice: wins over the script's seed line
    PracticeSettings Practice;
    bool HasScript = false;
    std::string ScriptPath;  // "-" for standard input
};

struct OptionsParse {
    bool Ok = false;
    SimOptions Options;
    std::string Error;  // one line naming the option
};

// What --help prints.
extern const char* const Usage;

OptionsParse ParseOptions(int argc, const char* const* argv);

}  // namespace zirk::sim
