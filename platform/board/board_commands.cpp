/*
 * Runs the game's board options: taking a name, sending kept or waiting games, and playing a
 * ranked game. TakeBoardOptions first lifts its own options out of argv; then RunBoardCommand does
 * a command that ends the program, or TakeTicketForGame gets the seed before play and
 * RankedWatcher sends the record afterwards. Work on the board files is done under the lock named
 * by LockName. A game the board could not be reached for is listed as pending, and SubmitPending
 * tries it again.
 */
#include "platform/board/board_commands.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/console_host.h"
#include "host/exit_status.h"
#include "platform/store/game_keeper.h"
#include "platform/store/game_store.h"
#include "platform/store/kept_games.h"
#include "platform/store/store_files.h"

namespace zirk::board {
namespace {

constexpr const char* LockName = "board.lock";

// Returns the status it was given, so that a caller can report and leave in one statement.
int Refuse(const std::string& problem, int status) {
    std::fprintf(stderr, "zirk: %s\n", problem.c_str());
    return status;
}

// --board, else zirk.conf's line, made normal; false after one line on standard error.
bool ChosenAddress(const BoardCommandLine& options, const std::string& configured, std::string& address,
                   int& status) {
    // The command line wins over the configured address. Both are const strings, so the reference
    // binds to one of them without a copy.
    const std::string& given = !options.Address.empty() ? options.Address : configured;
    if (given.empty()) {
        status = Refuse("no board named: give --board URL, or a line \"board = URL\" in zirk.conf", BadInputStatus);
        return false;
    }
    std::string problem;
    if (!NormalBoardAddress(given, address, problem)) {
        status = Refuse(problem, BadInputStatus);
        return false;
    }
    return true;
}

// The data folder, made when missing, with the boards' lock held.
struct BoardFolder {
    std::string Path;
    std::string Games;  // the kept games' folder in it
    store::FolderLock Lock;

    // Path and Games are set before the lock is tried, but use them only when this returns true.
    // The object must stay alive as long as the files are worked on.
    bool Open(std::string& error) {
        GameStore store;
        if (!store.Open(error)) return false;
        Path = store.Folder();
        Games = store.GamesFolder();
        return Lock.Take(Path + store::PathSeparator + LockName, error);
    }
};

// Copies the account out, since the pointer from AccountFor dies with the local vector. status is
// written only on failure.
bool AccountOf(const std::string& folder, const std::string& address, BoardAccount& account, int& status) {
    std::vector<BoardAccount> accounts;
    std::string error;
    if (!LoadAccounts(folder, accounts, error)) {
        status = Refuse(error, 1);
        return false;
    }
    const BoardAccount* found = AccountFor(accounts, address);
    if (found == nullptr) {
        status = Refuse("no name taken on " + address + ": zirk --board " + address + " --join NAME takes one", 1);
        return false;
    }
    account = *found;
    return true;
}

// An empty Board is the sign of an unranked game. Board "main" with Rank 3 begins "Ranked: place 3
// on main".
std::string RankedLine(const Submission& submission, const std::string& address) {
    if (submission.Board.empty()) return "Sent to " + address + " (unranked)";
    return "Ranked: place " + std::to_string(submission.Rank) + " on " + submission.Board + " at " + address;
}

bool ReadGame(const std::string& path, std::string& text, std::string& error) {
    bool missing = false;
    return store::ReadWholeFile(path, GameStore::GameFileLimit, text, missing, error);
}

// The lock is held from the load to the save, over the request too, so a second join running
// beside this one cannot take another name on the board or overwrite the list.
int Join(const std::string& address, const std::string& name) {
    BoardFolder folder;
    std::string error;
    if (!folder.Open(error)) return Refuse("cannot keep a board's key: " + error, 1);
    std::vector<BoardAccount> accounts;
    if (!LoadAccounts(folder.Path, accounts, error)) return Refuse(error, 1);
    if (const BoardAccount* account = AccountFor(accounts, address)) {
        // A second name would cost the first one's key, and with it its games.
        return Refuse("you play on " + address + " as " + account->Name + " already", 1);
    }
    BoardClient client(address);
    std::string key;
    const BoardReply reply = client.Join(name, key);
    if (!reply.Ok()) return Refuse("the board did not take the name: " + reply.Problem, 1);
    // The list that was loaded goes back with the new entry, because SaveAccounts replaces the
    // whole file and would otherwise drop the accounts of other boards.
    accounts.push_back({address, name, key});
    if (!SaveAccounts(folder.Path, accounts, error)) return Refuse("the name is taken, but its key could not be kept: " + error, 1);
    std::printf("zirk: you play on %s as %s; the key is kept in %s\n", address.c_str(), name.c_str(),
                AccountsPath(folder.Path).c_str());
    return 0;
}

// Goes through the list once and collects in still what must stay on it: games of other boards and
// games that got no answer. Sent games, refused ones and ones whose file cannot be read leave the
// list. Only a game without an answer turns the exit status to 1.
int SubmitPending(const std::string& address) {
    BoardFolder folder;
    std::string error;
    if (!folder.Open(error)) return Refuse(error, 1);
    BoardAccount account;
    int status = 0;
    if (!AccountOf(folder.Path, address, account, status)) return status;
    std::vector<PendingGame> games;
    if (!LoadPending(folder.Path, games, error)) return Refuse(error, 1);
    std::vector<PendingGame> still;
    BoardClient client(address);
    int sent = 0;
    for (const PendingGame& game : games) {
        if (game.Address != address) {
            still.push_back(game);
            continue;
        }
        std::string text;
        if (!ReadGame(folder.Games + store::PathSeparator + game.GameFile, text, error)) {
            std::fprintf(stderr, "zirk: %s: not sent, it is no longer kept: %s\n", game.GameFile.c_str(), error.c_str());
            continue;
        }
        Submission submission;
        const BoardReply reply = client.Submit(account.Key, text, game.Ticket, submission);
        if (reply.Ok()) {
            ++sent;
            std::printf("zirk: %s: %s\n", game.GameFile.c_str(), RankedLine(submission, address).c_str());
        } else if (reply.Status == 0) {
            // Status 0 also covers an answer that could not be read, so such a game stays on the
            // list too.
            still.push_back(game);
            status = 1;
            std::fprintf(stderr, "zirk: %s: not sent: %s\n", game.GameFile.c_str(), reply.Problem.c_str());
        } else {
            // The board did answer and said no, so the game is not put back on the list.
            std::fprintf(stderr, "zirk: %s: not ranked: %s\n", game.GameFile.c_str(), reply.Problem.c_str());
        }
    }
    if (!SavePending(folder.Path, still, error)) return Refuse(error, 1);
    // The sizes match with nothing sent and no failure only if every entry was for another board.
    // With 3 listed, 2 of them for other boards and 1 refused, still holds 2 and this line is not
    // printed.
    if (sent == 0 && status == 0 && still.size() == games.size()) {
        std::printf("zirk: no game waits to be sent to %s\n", address.c_str());
    }
    return status;
}

// The choice is resolved first, so a bad one is refused before the folder is opened or the lock
// taken.
int SubmitKept(const std::string& address, const std::string& choice) {
    std::string path;
    std::string error;
    if (!ResolveReplayChoice(choice, path, error)) return Refuse(error, BadInputStatus);
    BoardFolder folder;
    if (!folder.Open(error)) return Refuse(error, 1);
    BoardAccount account;
    int status = 0;
    if (!AccountOf(folder.Path, address, account, status)) return status;
    std::string text;
    if (!ReadGame(path, text, error)) return Refuse(error, 1);
    Submission submission;
    // The empty ticket leaves ?ticket= off the path, which is what makes the game unranked.
    const BoardReply reply = BoardClient(address).Submit(account.Key, text, "", submission);
    if (!reply.Ok()) return Refuse("not sent: " + reply.Problem, 1);
    std::printf("zirk: %s sent to %s as game %s (unranked)\n", path.c_str(), address.c_str(), submission.Id.c_str());
    return 0;
}

}  // namespace

// TakeBoardOptions reads these options by the same names, so a change to one needs the other.
const char* const BoardHelp =
    "\n"
    "Rankings on a board (a zirk-board server; its address from --board URL or a line\n"
    "\"board = URL\" in zirk.conf):\n"
    "  --join NAME    take a name on the board; its key is kept in the data folder\n"
    "  --ranked       play a ranked game from the board's seed, sent when it ends\n"
    "  --daily        play the day's game, the same seed for every player that day\n"
    "  --submit N|last|best\n"
    "                 send a kept game to the board, unranked\n"
    "  --submit pending\n"
    "                 send the ranked games that could not be sent when they ended\n"
    "A ranked game has no step mode (F3, F4) and no play again.\n";

// Takes the board options out of argv and moves the rest down, in order, for the next parser. For
// "zirk --board URL --daily --other", kept ends at 2: argv[1] is "--other" and argc is 2. On a
// failure argc is not updated while argv may be partly moved, so look at ExitStatus before using
// either.
BoardCommandLine TakeBoardOptions(int& argc, char** argv) {
    BoardCommandLine options;
    const auto fail = [&](const std::string& problem) {
        options.ExitStatus = Refuse(problem + " (see zirk --help)", BadInputStatus);
        return options;
    };
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::string* value = argument == "--board"  ? &options.Address
                             : argument == "--join" ? &options.JoinName
                             : argument == "--submit" ? &options.Submit
                                                      : nullptr;
        if (value != nullptr) {
            // An empty value is refused because an empty string stands for "not given" in the
            // tests below, the one for a repeated option included.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return fail(std::string(argument) + " needs a value");
            if (!value->empty()) return fail(std::string(argument) + " given twice");
            *value = argv[++i];
            continue;
        }
        if (argument == "--ranked" || argument == "--daily") {
            bool& flag = argument == "--ranked" ? options.Ranked : options.Daily;
            if (flag) return fail(std::string(argument) + " given twice");
            flag = true;
            continue;
        }
        // kept never runs ahead of i, so no argument is overwritten before it has been looked at.
        argv[kept++] = argv[i];
    }
    argc = kept;
    const int actions = (options.Ranked ? 1 : 0) + (options.Daily ? 1 : 0) + (options.JoinName.empty() ? 0 : 1) +
                        (options.Submit.empty() ? 0 : 1);
    if (actions > 1) return fail("--join, --submit, --ranked and --daily go one at a time");
    // kept counts the program's name, so more than 1 means that an argument not taken here was
    // left over.
    if (options.Command() && kept > 1) return fail("--join and --submit take no option but --board");
    if (!options.Address.empty() && actions == 0) return fail("--board goes with --join, --ranked, --daily or --submit");
    // size() counts bytes: 80 pass and 81 do not, and a letter outside ASCII takes two or more in
    // UTF-8.
    if (options.JoinName.size() > 80) return fail("--join: the name is too long");
    return options;
}

// Expects JoinName or Submit to be set: with no name to join, Submit is used as it stands.
// "pending" is picked out before the choice of a kept game is resolved.
int RunBoardCommand(const BoardCommandLine& options, const std::string& configured) {
    std::string address;
    int status = 0;
    if (!ChosenAddress(options, configured, address, status)) return status;
    if (!options.JoinName.empty()) return Join(address, options.JoinName);
    if (options.Submit == "pending") return SubmitPending(address);
    return SubmitKept(address, options.Submit);
}

// Run before play, as the ticket brings the seed. game is filled in two steps, the account and
// then the ticket, so it is complete only when this returns true; otherwise status holds the exit
// status.
bool TakeTicketForGame(const BoardCommandLine& options, const std::string& configured, RankedGame& game,
                       int& status) {
    std::string address;
    if (!ChosenAddress(options, configured, address, status)) return false;
    BoardFolder folder;
    std::string error;
    if (!folder.Open(error)) {
        status = Refuse(error, 1);
        return false;
    }
    if (!AccountOf(folder.Path, address, game.Account, status)) return false;
    const BoardReply reply = BoardClient(address).TakeTicket(game.Account.Key, options.Daily, game.GameTicket);
    if (!reply.Ok()) {
        status = Refuse("no ticket from " + address + ": " + reply.Problem, 1);
        return false;
    }
    return true;
}

RankedWatcher::RankedWatcher(GameKeeper& keeper, const GameStore& store, RankedGame game)
    : keeper_(keeper), store_(store), game_(std::move(game)) {}

// Recording is left to the keeper, whose record is handed back unchanged.
KeyRecord* RankedWatcher::GameBegins(const GameIdentity& identity) { return keeper_.GameBegins(identity); }

// The keeper goes first because the record sent is the file it has just kept. Every outcome after
// that is told to the player by a note on the host, and none of them stops the program.
void RankedWatcher::GameEnded(ConsoleHost& host, const GameIdentity& identity, const PlayerState& player, bool gameOver,
                              bool escapeInLastFrame) {
    keeper_.GameEnded(host, identity, player, gameOver, escapeInLastFrame);
    if (sent_) return;
    // Set before the attempt, whatever its result: a ticket is for one game, so a later end is
    // kept but not sent.
    sent_ = true;
    const std::string& file = keeper_.LastKeptFile();
    if (file.empty()) {
        host.KeepNote("Not ranked: the game was not kept, so it was not sent");
        return;
    }
    const std::string address = game_.Account.Address;
    std::string text;
    std::string error;
    if (!ReadGame(store_.GamePath(file), text, error)) {
        host.KeepNote(("Not ranked: " + error).c_str());
        return;
    }
    Submission submission;
    const BoardReply reply = BoardClient(address).Submit(game_.Account.Key, text, game_.GameTicket.Id, submission);
    if (reply.Ok()) {
        host.KeepNote(RankedLine(submission, address).c_str());
        return;
    }
    // A status means that the board answered and refused, so the game is not listed for later.
    if (reply.Status != 0) {
        host.KeepNote(("Not ranked: " + reply.Problem).c_str());
        return;
    }
    // The board could not be reached: the game waits, kept, for zirk --submit pending.
    store::FolderLock lock;
    std::vector<PendingGame> games;
    const std::string& folder = store_.Folder();
    // The lock comes before the load, so that a pending list changed by another run is not
    // overwritten with an old copy. It was not held during the request above. Whichever step fails
    // leaves its reason in error for the last note.
    if (lock.Take(folder + store::PathSeparator + LockName, error) && LoadPending(folder, games, error)) {
        games.push_back({address, game_.GameTicket.Id, file});
        if (SavePending(folder, games, error)) {
            host.KeepNote(("Not sent yet (" + reply.Problem + "); zirk --submit pending sends it").c_str());
            return;
        }
    }
    host.KeepNote(("Not sent: " + reply.Problem + "; and it could not be listed to send later: " + error).c_str());
}

}  // namespace zirk::board
