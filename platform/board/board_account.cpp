/*
 * Keeps the player's board accounts and unsent ranked games as two text files in the data folder,
 * one entry to a line. A load goes through ReadLines and FieldsOf and takes the rows with exactly
 * three fields; a save joins the fields with tabs again and hands the whole text to WritePrivate.
 * No lock is taken here, so a caller that loads, changes and saves must hold its own lock across
 * all three steps.
 */
#include "platform/board/board_account.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/store/store_files.h"

namespace zirk::board {
namespace {

constexpr const char* AccountsName = "board-keys.txt";
constexpr const char* PendingName = "board-pending.txt";
// Far more than any player's boards and pending games.
constexpr size_t FileLimit = 1u << 20;

std::string PathIn(const std::string& folder, const char* name) { return folder + "/" + name; }

// Empty fields are kept, so a line gives one field more than it has tabs. For "ab\tc" the tab is
// at 2: substr(0, 2) gives "ab", start becomes 3, and the rest gives "c".
std::vector<std::string> FieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// A missing file counts as read, with no lines, so a player without accounts or pending games gets
// an empty list and no error. Blank lines are passed over, and a last line without a newline still
// counts.
bool ReadLines(const std::string& path, std::vector<std::vector<std::string>>& lines, std::string& error) {
    std::string text;
    bool missing = false;
    if (!store::ReadWholeFile(path, FileLimit, text, missing, error)) return missing;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(FieldsOf(text.substr(start, end - start)));
        start = end + 1;
    }
    return true;
}

// The file replaced whole, through a new file of mode 0600 flushed to the disk: it holds
// secret keys, so no moment exists when another user could read it.
bool WritePrivate(const std::string& path, const std::string& text, std::string& error) {
    std::random_device random;
    const std::string temporary = path + ".new-" + std::to_string(getpid()) + "-" + std::to_string(random());
    // O_EXCL fails if the name is already there, so mode 0600 applies to a file made by this very
    // call.
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = write(descriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        written += static_cast<size_t>(count);
    }
    const bool whole = written == text.size() && fsync(descriptor) == 0;
    // Saved at once, since the close below can overwrite the errno of a failed write or fsync.
    const int writeError = errno;
    // close runs in every case, but rename only after all the bytes were written and flushed, so a
    // failure leaves the old file as it was.
    if (close(descriptor) != 0 || !whole || rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(whole ? errno : writeError);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

// A tab or line break inside a field would give the line another count of fields, or split it,
// when it is read back.
bool ValidField(const std::string& field) { return !field.empty() && field.find_first_of("\t\n\r") == std::string::npos; }

}  // namespace

bool LoadAccounts(const std::string& folder, std::vector<BoardAccount>& accounts, std::string& error) {
    std::vector<std::vector<std::string>> lines;
    if (!ReadLines(AccountsPath(folder), lines, error)) return false;
    for (const auto& fields : lines) {
        // The file's order is address, key, name, while BoardAccount holds address, name, key:
        // hence fields 0, 2, 1.
        if (fields.size() == 3) accounts.push_back({fields[0], fields[2], fields[1]});
    }
    return true;
}

bool SaveAccounts(const std::string& folder, const std::vector<BoardAccount>& accounts, std::string& error) {
    std::string text;
    for (const BoardAccount& account : accounts) {
        if (!ValidField(account.Address) || !ValidField(account.Key) || !ValidField(account.Name)) continue;
        text += account.Address + '\t' + account.Key + '\t' + account.Name + '\n';
    }
    return WritePrivate(AccountsPath(folder), text, error);
}

bool LoadPending(const std::string& folder, std::vector<PendingGame>& games, std::string& error) {
    std::vector<std::vector<std::string>> lines;
    if (!ReadLines(PathIn(folder, PendingName), lines, error)) return false;
    for (const auto& fields : lines) {
        if (fields.size() == 3) games.push_back({fields[0], fields[1], fields[2]});
    }
    return true;
}

bool SavePending(const std::string& folder, const std::vector<PendingGame>& games, std::string& error) {
    std::string text;
    for (const PendingGame& game : games) {
        if (!ValidField(game.Address) || !ValidField(game.Ticket) || !ValidField(game.GameFile)) continue;
        text += game.Address + '\t' + game.Ticket + '\t' + game.GameFile + '\n';
    }
    return WritePrivate(PathIn(folder, PendingName), text, error);
}

std::string AccountsPath(const std::string& folder) { return PathIn(folder, AccountsName); }

// The addresses are compared as exact text, so pass one made normal first. The pointer is into
// accounts and ends with the vector, or when the vector grows.
const BoardAccount* AccountFor(const std::vector<BoardAccount>& accounts, const std::string& address) {
    for (const BoardAccount& account : accounts) {
        if (account.Address == address) return &account;
    }
    return nullptr;
}

}  // namespace zirk::board
