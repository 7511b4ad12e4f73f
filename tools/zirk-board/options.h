#pragma once
#include <cstdint>
#include <string>

namespace zirk::board {

struct BoardOptions {
    bool ShowHelp = false;
    bool ShowVersion = false;
    bool VerifyWorker = false;   // --verify-worker: the server's own worker process
    std::string Host = "127.0.0.1";
    uint16_t Port = 8080;
    std::string Database;        // empty: the default file in the data folder
    std::string Page;            // empty: the page built or installed with the program
    size_t Verifiers = 0;        // 0: the number of processors
};

struct OptionsParse {
    bool Ok = false;
    BoardOptions Options;
    std::string Error;  // one line naming the option
};

// The most verifiers asked for: more than a machine has processors does not help.
constexpr size_t MaxVerifiers = 1024;

extern const char* const Usage;

OptionsParse ParseOptions(int argc, const char* const* argv);

// The default database: sqlite: a file board.db in $ZIRK_BOARD_DATA, else
// $XDG_DATA_HOME/zirk-board, else ~/.local/share/zirk-board. Empty when none is set.
std::string DefaultDataFolder();

}  // namespace zirk::board
