// zirk-board's costs: verifications a second (one processor in process, and zirk-board
// --verify-worker processes as the board's pool runs them, one and all processors), and submissions a
// second with the latency of GET /api/boards/main under that load, on SQLite and (when
// ZIRK_BOARD_POSTGRES names a server) PostgreSQL, over loopback only. Figures to read,
// printed as a table; bench/README.md keeps them.
//
//   zirk-board-bench [SECONDS]    (each load measured for SECONDS, default 10)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <libpq-fe.h>
#include <poll.h>
#include <random>
#include <spawn.h>

#include "state/game_records.h"
#include "host/main_loop.h"
#include "platform/headless/headless_host.h"
#include "results/game_result.h"
#include "script/key_script.h"

// Times game verification first, then a running board under HTTP load, and prints a table row as
// each measurement ends. Verification replays one record over and over, either inside this process
// or by spawning a worker for each game and feeding it through pipes. The load part forks the
// board on a free loopback port, learns that port from the board's first output line, and drives
// it from sender and reader threads with a connection each. Those threads share atomic counters, a
// stop flag and a latency list, which are read for the figures only after the joins. Each load
// gets a database of its own, and the board must have exited before that database is dropped or
// its folder removed.
extern char** environ;

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two draws joined as decimal digits, so the result can follow a letter prefix in a folder name or
// in an SQL identifier without quoting.
std::string RandomName() {
    std::random_device random;
    return std::to_string(random()) + std::to_string(random());
}

// A statement on the PostgreSQL server (CREATE or DROP DATABASE); false when it failed.
bool OnPostgres(const std::string& url, const std::string& statement) {
    // A failed connection needs no branch of its own: libpq still returns an object, the statement
    // on it then yields no PGRES_COMMAND_OK, and PQfinish has to be called either way.
    PGconn* connection = PQconnectdb(url.c_str());
    PGresult* result = PQexec(connection, statement.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    PQfinish(connection);
    return ok;
}

// The 6-minute game is the pinned careful game (21,941 frames). The 40-minute one is the
// recorded game that finishes a practice game from 900 at level 999 (3,190 frames) and
// stands finished to 144,000 frames: every frame played, as a long real game's are.
std::string SixMinuteGame() { return ReadFile(ZIRK_BENCH_SOURCE_DIR "/../tests/pinned/careful-seed1150.keys"); }
// The added run holds 00 for 140,810 frames: 3,190 + 140,810 = 144,000, which is 40 minutes at 60
// frames a second.
std::string FortyMinuteGame() {
    return ReadFile(ZIRK_BENCH_SOURCE_DIR "/../tests/recorded/finished-standing-seed902.keys") + "00*140810\n";
}

// What a worker does with a record, in this process: parse it, play it over the headless
// host, make its results line.
void PlayOnce(const std::string& record) {
    using namespace zirk;
    KeyScriptParse parse = ParseKeyScript(record);
    // The frame count and the identity are taken here because the runs are moved out of the script
    // into the host below.
    const uint32_t frames = static_cast<uint32_t>(parse.Script.FrameCount);
    const GameIdentity identity = parse.Script.Identity();
    // The game lives in globals such as Players and FrameCounter, so every round must start by
    // clearing what the last one left. For the same reason this function must not run on two
    // threads at once.
    ResetGameGlobals();
    HeadlessHost host(parse.Script.Seed, std::move(parse.Script.Runs));
    host.SetPractice(parse.Script.Practice);
    const GameEnd end = RunGame(host, frames);
    GameResult result = ResultOfPlayer(Players[0], EndingOf(Players[0], end == GameEnd::GameOver, false), identity, FrameCounter);
    result.File = "00000000-000000-000.keys";
    if (FormatResultLine(result).empty()) std::abort();
}

// One record through a zirk-board --verify-worker process, as the board's pool runs it.
bool VerifyInWorker(const std::string& record) {
    int input[2], output[2];
    // Close-on-exec matters because ThroughPool spawns from several threads. Without it a worker
    // could inherit the write end of another worker's input pipe, and that other worker would not
    // see end of file until the first one exited. The dup2 actions give the child its stdin and
    // stdout without the flag.
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    char name[] = "zirk-board", mode[] = "--verify-worker";
    char* argv[] = {name, mode, nullptr};
    pid_t child = -1;
    const bool spawned = posix_spawn(&child, ZIRK_BOARD_PROGRAM, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed here so that the read loop below ends when the worker exits.
    // After a failed spawn nobody holds the write end of the output, so that loop ends at once.
    close(input[0]);
    close(output[1]);
    // Sending needs its own thread: a pipe holds a limited amount, and if the worker filled its
    // output while this side was still blocked writing input, both would wait for ever.
    std::thread writer([&] {
        size_t sent = 0;
        while (spawned && sent < record.size()) {
            const ssize_t wrote = write(input[1], record.data() + sent, record.size() - sent);
            if (wrote <= 0) break;
            sent += static_cast<size_t>(wrote);
        }
        // Closing the pipe is what tells the worker that the record is complete, so it happens
        // after a failed spawn or a broken write too.
        close(input[1]);
    });
    std::string out;
    char buffer[4096];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(got));
    writer.join();
    close(output[0]);
    int status = 1;
    if (spawned) waitpid(child, &status, 0);
    // A game counts only if the worker ran, exited with 0 and printed a "result" key. The status
    // starts at 1, so it cannot pass for success unless waitpid fills it in.
    return spawned && status == 0 && out.find("\"result\"") != std::string::npos;
}

void InProcess(const char* name, const std::string& record) {
    int rounds = 0;
    const auto start = Clock::now();
    // The clock is checked between games only, so the last game runs past 3 seconds. The time is
    // taken again after the loop, so the rate includes that overrun.
    while (Seconds(Clock::now() - start) < 3.0) {
        PlayOnce(record);
        ++rounds;
    }
    const double seconds = Seconds(Clock::now() - start);
    std::printf("| %s | in process, 1 processor | %.1f | %.1f ms |\n", name, rounds / seconds, 1000 * seconds / rounds);
}

// Keeps the given number of threads busy, each running one worker process after another. Only
// verified games are counted.
void ThroughPool(const char* name, const std::string& record, size_t workers) {
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (size_t i = 0; i < workers; ++i) {
        threads.emplace_back([&] {
            while (!stop) {
                if (VerifyInWorker(record)) ++done;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(4));
    // Threads see the flag after their current game. Those late games are counted, so the time is
    // taken after the joins. The last column is time per game as one worker sees it: 8 workers
    // finishing 320 games in 4 s make 80 games a second and 1000 * 4 * 8 / 320 = 100 ms each.
    stop = true;
    for (std::thread& thread : threads) thread.join();
    const double seconds = Seconds(Clock::now() - start);
    std::printf("| %s | worker processes, %zu at once | %.1f | %.1f ms a game |\n", name, workers, done / seconds,
                1000 * seconds * static_cast<double>(workers) / done);
}

// One keep-alive HTTP/1.1 connection to the board.
class Client {
public:
    explicit Client(uint16_t port) : socket_(io_) { socket_.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port)); }
    // Sends one request and blocks until its answer is read, returning the HTTP status and putting
    // the body in answer. An empty key leaves out the Authorization header. The 11 is Beast's way
    // of writing HTTP/1.1, where connections stay open by default.
    int Send(http::verb verb, const std::string& target, const std::string& body, const std::string& key, std::string& answer) {
        http::request<http::string_body> request{verb, target, 11};
        request.set(http::field::host, "127.0.0.1");
        if (!key.empty()) request.set(http::field::authorization, "Bearer " + key);
        request.body() = body;
        // Sets Content-Length from the body, so it must come after the body is assigned.
        request.prepare_payload();
        http::write(socket_, request);
        http::response<http::string_body> response;
        http::read(socket_, buffer_, response);
        answer = std::move(response.body());
        return static_cast<int>(response.result_int());
    }

private:
    // Declared before the socket because members are built in this order and the socket is made
    // from it.
    boost::asio::io_context io_;
    tcp::socket socket_;
    // Kept between calls because a read may take in more bytes than one response needs, and those
    // belong to the next.
    beast::flat_buffer buffer_;
};

// Port stays 0 when no port could be read, which Load takes as a failed start.
struct Board {
    pid_t Pid = -1;
    uint16_t Port = 0;
};

// The board serves no page here: an empty folder of its own.
Board StartBoard(const std::string& database, const std::string& page) {
    int out[2];
    if (pipe(out) != 0) std::exit(1);
    Board board;
    board.Pid = fork();
    if (board.Pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        // Port 0 in the listen address lets the system choose a free one, which the parent then
        // reads from the board's output.
        execl(ZIRK_BOARD_PROGRAM, "zirk-board", "--listen", "127.0.0.1:0", "--database", database.c_str(), "--page", page.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when the exec failed. _exit leaves the parent's buffered output and exit
        // handlers, copied by fork, alone.
        _exit(127);
    }
    // With this copy open, the read below would never see end of file if the board exited without
    // printing a line.
    close(out[1]);
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    // Takes the digits after the last colon, so a line ending in ":41873" gives 41873. With an
    // empty line rfind finds nothing, npos + 1 wraps to 0, and atoi of the empty text gives 0.
    board.Port = static_cast<uint16_t>(std::atoi(line.substr(line.rfind(':') + 1).c_str()));
    return board;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

// Submitters send games as fast as the board answers them, each from a fresh player (the
// rate limits are per key), while readers ask GET /api/boards/main and time each answer.
void Load(const char* database, const std::string& url, bool ranked, const std::string& game, int seconds,
          const std::string& page) {
    const Board board = StartBoard(url, page);
    if (board.Port == 0) {
        std::printf("| %s | the board did not start |\n", database);
        return;
    }
    const size_t submitters = 16, readers = 4;
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0}, refused{0};
    std::mutex mutex;
    std::vector<double> latencies;
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (size_t s = 0; s < submitters; ++s) {
        // The sender's number s is captured by value because the loop goes on changing it. The
        // rest may be captured by reference, since all threads are joined before this function
        // returns.
        threads.emplace_back([&, s] {
            Client client(board.Port);
            std::string answer;
            for (int n = 0; !stop; ++n) {
                // Sender and round together make a name that no other submission in this load
                // uses, such as s3-17.
                const std::string name = "s" + std::to_string(s) + "-" + std::to_string(n);
                client.Send(http::verb::post, "/api/players", nlohmann::json{{"name", name}}.dump(), "", answer);
                const std::string key = nlohmann::json::parse(answer).value("key", "");
                std::string record, target = "/api/games";
                if (ranked) {
                    client.Send(http::verb::post, "/api/tickets", "", key, answer);
                    const nlohmann::json ticket = nlohmann::json::parse(answer);
                    // Two seconds of play: sent at once, as the rules allow.
                    record = "# seed " + std::to_string(ticket["seed"].get<uint32_t>()) + "\n00*90 10*" +
                             std::to_string(1 + n % 15) + " 40 00*" + std::to_string(4 + s % 10) + "\n";
                    target += "?ticket=" + ticket["ticket"].get<std::string>();
                } else {
                    // The player's name on a last line of its own makes each submitted text
                    // different although the game is the same.
                    record = game + "# " + name + "\n";
                }
                // Only this final request counts as sent or refused. Creating the player and
                // fetching the ticket take time from the rate but are not counted.
                const int status = client.Send(http::verb::post, target, record, key, answer);
                (status == 201 ? sent : refused)++;
            }
        });
    }
    for (size_t r = 0; r < readers; ++r) {
        threads.emplace_back([&] {
            Client client(board.Port);
            std::string answer;
            // Each reader collects its own times and merges them once at the end, so waiting for
            // the lock never slows the reading being measured.
            std::vector<double> mine;
            while (!stop) {
                const auto asked = Clock::now();
                client.Send(http::verb::get, "/api/boards/main", "", "", answer);
                mine.push_back(1000 * Seconds(Clock::now() - asked));
            }
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread& thread : threads) thread.join();
    const double took = Seconds(Clock::now() - start);
    std::printf("| %s | %s | %.1f | %d | %.2f ms | %.2f ms | %zu |\n", database,
                ranked ? "ranked, 2 s games" : "unranked, the 6-minute game", sent / took, refused.load(),
                Percentile(latencies, 0.5), Percentile(latencies, 0.99), latencies.size());
    kill(board.Pid, SIGTERM);
    // Waiting for the exit means the board has let go of its database before the caller drops or
    // deletes it.
    waitpid(board.Pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    // Line buffering shows each row as it is printed, even when the output goes to a file or a
    // pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    // hardware_concurrency may return 0 when the count is unknown, hence at least 1.
    const size_t processors = std::max(1u, std::thread::hardware_concurrency());
    const std::string six = SixMinuteGame(), forty = FortyMinuteGame();
    std::printf("Verifications a second (%zu processors)\n\n| game | how | games a second | each |\n|---|---|---|---|\n", processors);
    for (const auto& [name, record] : {std::pair{"6 minutes (21,941 frames)", six}, std::pair{"40 minutes (144,000 frames)", forty}}) {
        InProcess(name, record);
        ThroughPool(name, record, 1);
        ThroughPool(name, record, processors);
    }
    std::printf("\nSubmissions under load (16 senders, 4 readers of GET /api/boards/main, %d s)\n\n", seconds);
    std::printf("| database | games | submissions a second | refused | p50 | p99 | reads |\n|---|---|---|---|---|---|---|\n");
    const std::string folder = std::filesystem::temp_directory_path() / ("zirk-board-bench-" + RandomName());
    const std::string page = folder + "/page";
    std::filesystem::create_directories(page);
    // Ranked and unranked loads use separate files, so the second does not start with the first
    // one's rows.
    Load("SQLite", "sqlite:" + folder + "/ranked.db", true, six, seconds, page);
    Load("SQLite", "sqlite:" + folder + "/unranked.db", false, six, seconds, page);
    // An empty variable counts as unset.
    if (const char* server = std::getenv("ZIRK_BOARD_POSTGRES"); server != nullptr && *server != 0) {
        for (const bool ranked : {true, false}) {
            const std::string name = "zirk_bench_" + RandomName();
            if (!OnPostgres(server, "CREATE DATABASE " + name)) {
                std::printf("| PostgreSQL | cannot make a database at %s |\n", server);
                break;
            }
            std::string url = server;
            // Keeps everything up to the last slash and puts the new database's name after it, so
            // the board connects to the same server but to the fresh database.
            url = url.substr(0, url.rfind('/') + 1) + name;
            Load("PostgreSQL", url, ranked, six, seconds, page);
            // FORCE ends sessions still connected to the database, which would otherwise make the
            // DROP fail.
            OnPostgres(server, "DROP DATABASE " + name + " WITH (FORCE)");
        }
    } else {
        std::printf("(PostgreSQL: ZIRK_BOARD_POSTGRES names none)\n");
    }
    std::filesystem::remove_all(folder);
    return 0;
}
