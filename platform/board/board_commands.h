#pragma once
// The terminal game's board options: --board URL, --join NAME, --ranked, --daily and
// --submit N|last|best|pending, and the watcher that sends a ranked game when it ends.
#include <string>
#include <vector>

#include "host/program_run.h"
#include "platform/board/board_account.h"
#include "platform/board/board_client.h"

namespace zirk {
class GameKeeper;
class GameStore;
}

namespace zirk::board {

struct BoardCommandLine {
    int ExitStatus = -1;       // -1: go on; else the program's status (a bad option)
    std::string Address;       // --board URL
    std::string JoinName;      // --join NAME
    bool Ranked = false;       // --ranked
    bool Daily = false;        // --daily
    std::string Submit;        // --submit N|last|best|pending

    bool Command() const { return !JoinName.empty() || !Submit.empty(); }
    bool PlaysRanked() const { return Ranked || Daily; }
};

// Takes the board's options out of argv, leaving the game's own for its parser (argc is
// made smaller). A bad one gets one line on standard error and ExitStatus 2.
BoardCommandLine TakeBoardOptions(int& argc, char** argv);

// The help text of these options, for zirk --help.
extern const char* const BoardHelp;

// --join and --submit: the exit status, after one line on standard output or error.
// configured: zirk.conf's board line, used when --board is not given.
int RunBoardCommand(const BoardCommandLine& options, const std::string& configured);

// A ranked game's ticket taken before the terminal is: false after one line on standard
// error (with the status in status).
struct RankedGame {
    BoardAccount Account;
    Ticket GameTicket;
};
bool TakeTicketForGame(const BoardCommandLine& options, const std::string& configured, RankedGame& game,
                       int& status);

// Sends the game the keeper has kept, with its ticket, once it ends; the board's answer
// (its place, or why it was not ranked) is a line after the game's report. A game the board
// could not be reached for stays kept and is listed for zirk --submit pending.
class RankedWatcher final : public GameWatcher {
public:
    RankedWatcher(GameKeeper& keeper, const GameStore& store, RankedGame game);
    KeyRecord* GameBegins(const GameIdentity& identity) override;
    void GameEnded(ConsoleHost& host, const GameIdentity& identity, const PlayerState& player, bool gameOver,
                   bool escapeInLastFrame) override;

private:
    GameKeeper& keeper_;
    const GameStore& store_;
    RankedGame game_;
    bool sent_ = false;
};

}  // namespace zirk::board
