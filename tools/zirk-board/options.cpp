/*
 * Turns the command line into BoardOptions and finds the folder for the default database.
 * ParseOptions walks the arguments once, left to right, and stops at the first bad one with a
 * one-line Error and Ok still false; Listen and Port take the HOST:PORT text apart for it. An
 * option given twice keeps its last value. Nothing is opened or printed here: help and version are
 * flags for the caller to act on.
 */
#include "tools/zirk-board/options.h"

#include <cstdlib>
#include <string_view>

namespace zirk::board {

const char* const Usage =
    "Usage: zirk-board [--listen HOST:PORT] [--database URL] [--page DIR] [--verifiers N]\n"
    "       zirk-board --help | -h | --version\n"
    "\n"
    "Serves a rankings board: players send the records of their games, the board plays\n"
    "each one again through the game's own core and ranks what that run gives.\n"
    "\n"
    "Options:\n"
    "  --listen HOST:PORT  the address to serve; port 0 takes a free port\n"
    "                      (default: 127.0.0.1:8080)\n"
    "  --database URL      sqlite:PATH (a file, made when missing) or postgresql://...\n"
    "                      (default: sqlite: board.db in $ZIRK_BOARD_DATA, else\n"
    "                      $XDG_DATA_HOME/zirk-board, else ~/.local/share/zirk-board)\n"
    "  --page DIR          the page's files, served at / (default: the page built or\n"
    "                      installed with the program)\n"
    "  --verifiers N       games played again at once (default: the number of processors)\n"
    "  --help, -h          show this text\n"
    "  --version           show the version\n"
    "\n"
    "Once it serves it prints one line, \"zirk-board: listening on http://HOST:PORT\".\n"
    "SIGTERM or SIGINT: it takes no new connection, finishes the requests in flight and\n"
    "exits 0. Bad options: one line and status 2; a database or an address it cannot\n"
    "take: one line and status 1. The HTTP interface is in zirk-board(1) and the README.\n";

namespace {

// Takes decimal digits only and writes port only on success. At most five digits keep value within
// 99999, so it cannot overflow before the range check: "65536" passes the length test and fails
// there.
bool Port(std::string_view text, uint16_t& port) {
    if (text.empty() || text.size() > 5) return false;
    uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

bool Listen(std::string_view text, BoardOptions& options) {
    // The last colon splits, so a bracketed IPv6 host may hold colons of its own: "[::1]:8080"
    // gives host "::1" and port 8080. An empty host, as in ":8080", is refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string_view host = text.substr(0, colon);
    if (host.front() == '[') {
        // Fewer than three characters would leave nothing between the brackets.
        if (host.size() < 3 || host.back() != ']') return false;
        host = host.substr(1, host.size() - 2);
    }
    options.Host = std::string(host);
    return Port(text.substr(colon + 1), options.Port);
}

}  // namespace

OptionsParse ParseOptions(int argc, const char* const* argv) {
    OptionsParse parse;
    BoardOptions& options = parse.Options;
    // Returns a copy of parse that still holds the options read so far, so a caller must look at
    // Ok before using them.
    const auto fail = [&](const std::string& problem) {
        parse.Error = problem;
        return parse;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view value;
        bool hasValue = false;
        if (arg.starts_with("--") && arg.find('=') != std::string_view::npos) {
            // Only the first '=' splits: "--page=a=b" gives the option --page and the value "a=b".
            // The value is cut out first, because the next line shortens arg.
            value = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
            hasValue = true;
        }
        // The option's value, after '=' or as the next argument.
        const auto take = [&] {
            if (hasValue) return true;
            if (i + 1 >= argc) return false;
            // Moving i past the value keeps the loop from reading it as an option.
            value = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a bad option later on the line still fails the whole parse.
            options.ShowHelp = true;
        } else if (arg == "--version") {
            options.ShowVersion = true;
        } else if (arg == "--verify-worker") {
            options.VerifyWorker = true;
        } else if (arg == "--listen") {
            if (!take()) return fail("--listen needs HOST:PORT");
            if (!Listen(value, options)) return fail("--listen " + std::string(value) + ": expected HOST:PORT, PORT 0 to 65535");
        } else if (arg == "--database") {
            if (!take()) return fail("--database needs a URL");
            if (!value.starts_with("sqlite:") && !value.starts_with("postgresql://") && !value.starts_with("postgres://")) {
                return fail("--database " + std::string(value) + ": expected sqlite:PATH or postgresql://...");
            }
            if (value == "sqlite:") return fail("--database sqlite: names no file");
            options.Database = std::string(value);
        } else if (arg == "--page") {
            if (!take()) return fail("--page needs a folder");
            // "--page=" does carry a value, but an empty Page would mean the default folder.
            if (value.empty()) return fail("--page needs a folder");
            options.Page = std::string(value);
        } else if (arg == "--verifiers") {
            if (!take()) return fail("--verifiers needs a number");
            size_t count = 0;
            // At most five digits keep count within 99999. 0 is refused although Verifiers uses it
            // for the number of processors: that is had by leaving the option out.
            bool digits = !value.empty() && value.size() <= 5;
            for (const char c : value) {
                digits = digits && c >= '0' && c <= '9';
                if (digits) count = count * 10 + static_cast<size_t>(c - '0');
            }
            if (!digits || count < 1 || count > MaxVerifiers) {
                return fail("--verifiers " + std::string(value) + ": expected a number from 1 to " + std::to_string(MaxVerifiers));
            }
            options.Verifiers = count;
        } else {
            return fail("unknown option " + std::string(arg) + " (see --help)");
        }
    }
    parse.Ok = true;
    return parse;
}

// An empty variable counts as unset. ZIRK_BOARD_DATA is used as it stands; the other two get the
// program's own folder added.
std::string DefaultDataFolder() {
    if (const char* data = std::getenv("ZIRK_BOARD_DATA"); data != nullptr && *data != 0) return data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != 0) return std::string(xdg) + "/zirk-board";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0) return std::string(home) + "/.local/share/zirk-board";
    return {};
}

}  // namespace zirk::board
