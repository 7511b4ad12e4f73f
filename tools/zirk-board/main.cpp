// zirk-board: the rankings server. Its command line and HTTP interface are fixed by the
// contract in the README and zirk-board(1).
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "tools/zirk-board/board_service.h"
#include "tools/zirk-board/board_store.h"
#include "tools/zirk-board/http_server.h"
#include "tools/zirk-board/options.h"
#include "tools/zirk-board/page_files.h"
#include "tools/zirk-board/verifier_pool.h"
#include "tools/zirk-board/verify_worker.h"

namespace {

using namespace zirk::board;

constexpr int OptionsStatus = 2;
// Also what main returns after an exception.
constexpr int FailureStatus = 1;
// The threads that serve the sockets; the work of each request runs on the pool's.
constexpr size_t SocketThreads = 2;
// Games that may wait for a verifier, per verifier; past that a game gets 503.
constexpr size_t QueuedPerVerifier = 16;
// Holds for up to 4 verifiers; with 8 the queue is 16 * 8 = 128.
constexpr size_t LeastQueue = 64;

int Fail(int status, const std::string& problem) {
    std::fprintf(stderr, "zirk-board: %s\n", problem.c_str());
    return status;
}

// Makes the folder and those above it, for the player's eyes only.
bool MakeFolder(const std::string& folder, std::string& problem) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        problem = "cannot make the data folder " + folder + ": " + error.message();
        return false;
    }
    // create_directories leaves the mode to the umask, so it is set here, also on a folder that
    // was there already.
    chmod(folder.c_str(), 0700);
    return true;
}

// The path by which the verifiers start this same program. Empty when the link cannot be read, and
// RunBoard then gives up.
std::string ThisProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

// The installed page goes before the built one, and a folder counts only if it holds zirk.html.
// Empty means neither was found, and the server runs without a page.
std::string DefaultPage() {
    for (const char* folder : {ZIRK_BOARD_INSTALLED_PAGE, ZIRK_BOARD_BUILT_PAGE}) {
        std::error_code error;
        if (std::filesystem::is_regular_file(std::filesystem::path(folder) / "zirk.html", error)) return folder;
    }
    return {};
}

// A server holds a socket per connection: as many as the system lets it.
void RaiseOpenFiles() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        // A process may raise its soft limit up to the hard one without privileges. By default the
        // server can hold 256 * 4 = 1024 sockets, besides its other files.
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

int RunBoard(int argc, char** argv) {
    const OptionsParse parsed = ParseOptions(argc, argv);
    if (!parsed.Ok) return Fail(OptionsStatus, parsed.Error);
    const BoardOptions& options = parsed.Options;
    // The flush is checked as well, since output that cannot be written may fail only then; the
    // status is then 1.
    if (options.ShowHelp) return std::fputs(Usage, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    if (options.ShowVersion) return std::fputs("zirk-board " ZIRK_VERSION "\n", stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    // A worker leaves here, before any database, page or address is touched.
    if (options.VerifyWorker) return RunVerifyWorker();

    // A write to a pipe or socket whose other end has gone then returns an error instead of
    // killing the server.
    std::signal(SIGPIPE, SIG_IGN);
    std::string database = options.Database, problem;
    if (database.empty()) {
        const std::string folder = DefaultDataFolder();
        if (folder.empty()) return Fail(FailureStatus, "no data folder: set ZIRK_BOARD_DATA or HOME, or give --database");
        if (!MakeFolder(folder, problem)) return Fail(FailureStatus, problem);
        // The folder must exist before the store opens its file: "/srv/b" gives
        // "sqlite:/srv/b/board.db".
        database = "sqlite:" + folder + "/board.db";
    }
    PageFiles page;
    const std::string pageFolder = options.Page.empty() ? DefaultPage() : options.Page;
    // A folder that was found or given but does not load stops the start; only having no folder at
    // all is accepted.
    if (!pageFolder.empty() && !page.Load(pageFolder, problem)) return Fail(FailureStatus, problem);
    const std::string program = ThisProgram();
    if (program.empty()) return Fail(FailureStatus, "cannot find this program's own file for its verifiers");
    RaiseOpenFiles();

    // From here on each object is declared after those it refers to, so it is destroyed before
    // them: the service goes before the page, pool and store it uses.
    std::unique_ptr<BoardStore> store;
    try {
        store = std::make_unique<BoardStore>(database);
    } catch (const std::exception& error) {
        return Fail(FailureStatus, error.what());
    }
    // Zero asks for one verifier per hardware thread. hardware_concurrency may itself return 0
    // when it cannot tell, hence at least 1.
    const size_t verifiers = options.Verifiers != 0 ? options.Verifiers : std::max(1u, std::thread::hardware_concurrency());
    const size_t queue = std::max(LeastQueue, QueuedPerVerifier * verifiers);
    VerifierPool pool(program, verifiers, queue);
    BoardService service(*store, pool, page);
    // A request holds its thread until the handler returns, so there is one for each queued game
    // and each verifier, and 16 more for other requests: 64 + 4 + 16 = 84 with 4 verifiers.
    ThreadPool handlers(queue + verifiers + 16);

    boost::asio::io_context io;
    boost::asio::ip::tcp::endpoint endpoint;
    boost::system::error_code error;
    // A literal address needs no lookup. A name is resolved, and only its first address is
    // listened on.
    const auto address = boost::asio::ip::make_address(options.Host, error);
    if (!error) {
        endpoint = {address, options.Port};
    } else {
        boost::asio::ip::tcp::resolver resolver(io);
        const auto found = resolver.resolve(options.Host, std::to_string(options.Port), error);
        if (error || found.empty()) return Fail(FailureStatus, "cannot find the address " + options.Host + ": " + error.message());
        endpoint = found.begin()->endpoint();
    }
    std::unique_ptr<HttpServer> server;
    try {
        server = std::make_unique<HttpServer>(io, endpoint, [&service](const Request& request) { return service.Handle(request); },
                                              handlers);
    } catch (const boost::system::system_error& failure) {
        return Fail(FailureStatus, "cannot listen on " + options.Host + ":" + std::to_string(options.Port) + ": " +
                                       failure.code().message());
    }
    boost::asio::signal_set stops(io, SIGTERM, SIGINT);
    // The pending wait also keeps io running while there are no connections. After a signal it is
    // not renewed, so run returns once the last session is done.
    stops.async_wait([&](const boost::system::error_code& ec, int) {
        if (!ec) server->Stop();
    });
    server->Start();
    // Said once it serves: a start that fails says one line, what failed.
    if (pageFolder.empty()) {
        std::fputs("zirk-board: no page was built or installed (tools/board builds it): serving the API only\n", stderr);
    }
    const std::string host = endpoint.address().is_v6() ? "[" + options.Host + "]" : options.Host;
    // The port is asked of the socket, so that with port 0 the line shows the one the system
    // chose.
    std::printf("zirk-board: listening on http://%s:%u\n", host.c_str(), static_cast<unsigned>(server->Local().port()));
    // Into a pipe or file stdout is buffered in blocks, and a program waiting for this line would
    // not see it.
    std::fflush(stdout);

    std::vector<std::thread> threads;
    // Counts from 1 because this thread is the other one: it calls run itself just below.
    for (size_t i = 1; i < SocketThreads; ++i) threads.emplace_back([&io] { io.run(); });
    io.run();
    for (std::thread& thread : threads) thread.join();
    // Stopped after run has returned: the work guards hold run back until pending replies are
    // written, so no request still needs these threads.
    handlers.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever goes wrong, one line and a status, never an abort.
    try {
        return RunBoard(argc, argv);
    } catch (const std::bad_alloc&) {
        // A fixed text, as building a message could need memory again.
        std::fputs("zirk-board: out of memory\n", stderr);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zirk-board: %s\n", failure.what());
    }
    return FailureStatus;
}
