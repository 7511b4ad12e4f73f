#pragma once
// What the game keeps of the boards in the player's data folder, readable by the player
// alone: the name and secret key taken on each board (board-keys.txt), and the ranked games
// that could not be sent yet (board-pending.txt).
#include <string>
#include <vector>

namespace zirk::board {

struct BoardAccount {
    std::string Address;  // the board, as NormalBoardAddress gives it
    std::string Name;
    std::string Key;      // 64 hex digits
};

// A ranked game kept but not yet sent: its board, its ticket and its file in games/.
struct PendingGame {
    std::string Address;
    std::string Ticket;
    std::string GameFile;
};

// Each file is lines of tab-separated fields; a line that is not one is skipped. Writes
// replace the file whole, made with mode 0600. False with one line in error.
bool LoadAccounts(const std::string& folder, std::vector<BoardAccount>& accounts, std::string& error);
bool SaveAccounts(const std::string& folder, const std::vector<BoardAccount>& accounts, std::string& error);
bool LoadPending(const std::string& folder, std::vector<PendingGame>& games, std::string& error);
bool SavePending(const std::string& folder, const std::vector<PendingGame>& games, std::string& error);

// The accounts' file in the data folder, for the player's messages.
std::string AccountsPath(const std::string& folder);
// The account for a board, or null.
const BoardAccount* AccountFor(const std::vector<BoardAccount>& accounts, const std::string& address);

}  // namespace zirk::board
