// A board as a server: its routes and page, its limits, its start and stop, and what it
// keeps through a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <latch>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "tests/tools/zirk-board/board_fixture.h"
#include "tests/tools/zirk-board/board_records.h"
#include "tools/zirk-board/sql_connection.h"

namespace zirk::testing {
namespace {

TEST_P(BoardTest, ServesTheApiThePageAndNothingElse) {
    // Send puts the target on the request line as it stands, so the paths with dots and percent
    // signs reach the server without being tidied first. The last three rows sit just outside the
    // accepted ranges: limit runs from 1 to 100 and offset starts at 0.
    const struct {
        const char* method;
        const char* target;
        int status;
    } routes[] = {
        {"GET", "/api/boards/nowhere", 404},
        {"GET", "/api/boards/daily-2027-02-30", 404},
        {"GET", "/api/games/" "0000000000000000000000000000000000000000000000000000000000000000", 404},
        {"GET", "/api/games/0123", 404},
        {"GET", "/api/players/nobody", 404},
        {"GET", "/api/nothing", 404},
        {"GET", "/CMakeCache.txt", 404},
        {"GET", "/../secret.html", 404},
        {"GET", "/%2e%2e/secret.html", 404},
        {"GET", "/api/players", 405},
        {"DELETE", "/api/boards", 405},
        {"PUT", "/api/games", 405},
        {"POST", "/healthz", 405},
        {"GET", "/api/boards/main?limit=0", 400},
        {"GET", "/api/boards/main?limit=101", 400},
        {"GET", "/api/boards/main?offset=-1", 400},
    };
    for (const auto& route : routes) {
        const HttpAnswer answer = Send(Port(), route.method, route.target);
        ExpectError(answer, route.status, std::string(route.method) + " " + route.target);
        // HTTP requires a 405 to name the allowed methods in its Allow header.
        if (route.status == 405) {
            EXPECT_FALSE(answer.Header("allow").empty()) << route.target;
        }
    }
    const HttpAnswer health = Send(Port(), "GET", "/healthz");
    EXPECT_EQ(health.Status, 200);
    EXPECT_EQ(health.Body, "ok");
    const HttpAnswer index = Send(Port(), "GET", "/");
    EXPECT_EQ(index.Status, 200);
    EXPECT_EQ(index.Header("content-type"), "text/html; charset=utf-8");
    EXPECT_EQ(index.Body, "<!doctype html><title>zirk</title>\n");
    const HttpAnswer module = Send(Port(), "GET", "/zirk.wasm");
    EXPECT_EQ(module.Header("content-type"), "application/wasm");
    // The length 8 must be given: the literal begins with a null byte, and without the count the
    // expected string would be empty.
    EXPECT_EQ(module.Body, std::string("\0asm\1\0\0\0", 8));
    EXPECT_EQ(Send(Port(), "GET", "/zirk.js").Header("content-type"), "text/javascript; charset=utf-8");
    // A known board without games answers with a total of 0, unlike the unknown name in the table,
    // which is a 404.
    const Json empty = Parsed(Send(Port(), "GET", "/api/boards/practice-visible"));
    EXPECT_EQ(empty["total"], 0);
    EXPECT_EQ(Parsed(Send(Port(), "GET", "/api/boards"))["boards"][0], (Json{{"board", "main"}, {"players", 0}}));
}

TEST_P(BoardTest, TakesNamesOfAnyScriptOnceWhateverTheirCase) {
    // The order of the rows matters: "ana" is a 409 only because "Ana" was taken by the row before
    // it. The accepted name of 20 digits and the refused one of 21 mark the length limit.
    const struct {
        const char* name;
        int status;
    } names[] = {
        {"Ana", 201}, {"ana", 409}, {"ANA", 409}, {"Zoë", 201}, {"ZOË", 409}, {"Ана-2", 201}, {"李 小龙", 201},
        {"a.b_c-d e", 201}, {"12345678901234567890", 201}, {"123456789012345678901", 400}, {"", 400},
        {" Bo", 400}, {"Bo ", 400}, {"Bo/x", 400}, {"Bo\"", 400}, {"Bo\txx", 400}, {"\xff\xfe", 400},
    };
    for (const auto& entry : names) {
        // The last name is not valid UTF-8, and dump would throw on it by default. With the
        // replace handler it is sent as replacement characters, and the board is expected to
        // refuse those.
        const HttpAnswer answer = Send(Port(), "POST", "/api/players", Json{{"name", entry.name}}.dump(-1, ' ', false,
                                                                                   Json::error_handler_t::replace));
        if (entry.status == 201) {
            EXPECT_EQ(answer.Status, 201) << entry.name << ": " << answer.Body;
            const Json made = Parsed(answer);
            // The name comes back spelled as it was sent, although names are compared without
            // regard to case.
            EXPECT_EQ(made["name"], entry.name);
            const std::string key = made.value("key", "");
            EXPECT_EQ(key.size(), 64u);
            EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
        } else {
            ExpectError(answer, entry.status, entry.name);
        }
    }
    ExpectError(Send(Port(), "POST", "/api/players", "{\"nom\": 1}"), 400, "no name");
    ExpectError(Send(Port(), "POST", "/api/players", "not json"), 400, "not JSON");
    // %C3%8B is the UTF-8 form of Ë, so this asks for "ZOË" and must find the player under the
    // spelling first registered.
    EXPECT_EQ(Parsed(Send(Port(), "GET", "/api/players/ZO%C3%8B"))["name"], "Zoë");
}

TEST_P(BoardTest, RefusesOversizedHeadersSlowRequestsCrowdsAndFloods) {
    // Headers over 16 KiB.
    ExpectError(SendRaw(Port(), "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(17 * 1024, 'a') + "\r\n\r\n"), 431,
                "17 KiB of headers");
    // A request that does not arrive whole within 10 s.
    const auto started = std::chrono::steady_clock::now();
    // The client waits 20 s, longer than the server's limit, so that the 408 arrives before
    // SendRaw gives up.
    ExpectError(SendRaw(Port(), "GET /healthz HTTP/1.1\r\nHost: x\r\n", 20000), 408, "half a request");
    // 9 s leaves a second of slack below the limit of 10, while an immediate refusal would still
    // fail.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(9));

    // Connections past 256 at once.
    std::vector<int> crowd;
    for (int i = 0; i < 256; ++i) crowd.push_back(ConnectedLoopback(Port()));
    // connect succeeds as soon as the system has queued the connection, before the server accepts
    // it. The pause gives the server time to take in all 256.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const HttpAnswer busy = Send(Port(), "GET", "/healthz");
    ExpectError(busy, 503, "the 257th connection");
    EXPECT_FALSE(busy.Header("retry-after").empty());
    for (const int fd : crowd) close(fd);
    // The server needs a moment to notice the closed connections and free their places, or the
    // next request could still be refused.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Send(Port(), "GET", "/healthz").Status, 200);

    // More than 20 tickets, more than 60 games a minute from one key.
    const std::string key = Join("Ana");
    for (int i = 0; i < 20; ++i) ASSERT_EQ(Send(Port(), "POST", "/api/tickets", "", key).Status, 201) << i;
    const HttpAnswer tickets = Send(Port(), "POST", "/api/tickets", "", key);
    ExpectError(tickets, 429, "the 21st ticket");
    EXPECT_FALSE(tickets.Header("retry-after").empty());
    // Each record has a different length, 1 to 60 frames, so each is a new game and not an earlier
    // one sent again. The 61st below is new for the same reason.
    for (int i = 0; i < 60; ++i) ASSERT_EQ(Submit(key, QuietRecord(1, static_cast<uint32_t>(i + 1))).Status, 201) << i;
    const HttpAnswer games = Submit(key, QuietRecord(1, 61));
    ExpectError(games, 429, "the 61st game");
    EXPECT_FALSE(games.Header("retry-after").empty());
}

TEST_P(BoardTest, AFullQueueOfGamesWaitingForAVerifierIs503) {
    // One verifier, so 1 game played and 64 waiting. The 80 games' headers go first and
    // their bodies all at once, so that they reach the queue together whatever the load.
    BoardProcess one;
    StartBoard(one, {"--verifiers", "1"});
    std::ifstream in(ZIRK_RECORDED_GAMES "/topout-random-seed11.keys", std::ios::binary);
    const std::string game((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as empty, so this stops the test before it sends 80
    // bodies without a game.
    ASSERT_FALSE(game.empty());
    std::vector<std::string> keys;
    // Two players share the 80 games, 40 each, which keeps both under the limit of 60 games a
    // minute. With one key some answers would be 429 instead of 503.
    for (int i = 0; i < 2; ++i) {
        const HttpAnswer joined = Send(one.Port(), "POST", "/api/players", Json{{"name", "q" + std::to_string(i)}}.dump());
        keys.push_back(Parsed(joined).value("key", ""));
    }
    constexpr size_t Games = 80;
    std::latch headersSent(Games);
    std::mutex mutex;
    std::vector<HttpAnswer> answers;
    std::vector<std::thread> senders;
    for (size_t i = 0; i < Games; ++i) {
        senders.emplace_back([&, i] {
            // The added last line makes each of the 80 bodies different, though the game in them
            // is the same.
            const std::string record = game + "# " + std::to_string(i) + "\n";
            const std::string head = "POST /api/games HTTP/1.1\r\nHost: x\r\nConnection: close\r\nAuthorization: Bearer " +
                                     keys[i % 2] + "\r\nContent-Length: " + std::to_string(record.size()) + "\r\n\r\n";
            const int fd = ConnectedLoopback(one.Port());
            const bool sent = fd >= 0 && send(fd, head.data(), head.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(head.size());
            // Each thread arrives here even when its connection or its send failed; one that left
            // early would keep the others waiting forever.
            headersSent.arrive_and_wait();
            std::string received;
            if (sent && send(fd, record.data(), record.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(record.size())) {
                char buffer[4096];
                // The request asks for Connection: close, so recv returns 0 once the whole answer
                // has been sent, and the loop ends there.
                for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) received.append(buffer, static_cast<size_t>(got));
            }
            if (fd >= 0) close(fd);
            std::lock_guard lock(mutex);
            answers.push_back(ParseAnswer(received));
        });
    }
    for (std::thread& sender : senders) sender.join();
    size_t busy = 0;
    for (const HttpAnswer& answer : answers) {
        if (answer.Status == 503) {
            ++busy;
            ExpectError(answer, 503, "a full queue");
            EXPECT_FALSE(answer.Header("retry-after").empty());
        } else {
            // An answer that never came has Status 0 and fails here, so a dropped connection is
            // not mistaken for a refusal.
            EXPECT_EQ(answer.Status, 201) << answer.Body;
        }
    }
    EXPECT_GE(busy, 1u) << "80 games at once over 1 verifier and 64 places";
    // One game in play and 64 waiting make 65 that must be taken, so at most 80 - 65 = 15 may be
    // refused. Fewer are refused when the verifier finishes games while bodies are still arriving.
    EXPECT_LE(busy, Games - 65);
    EXPECT_EQ(one.Stop(), 0);
}

// Kills the board while submissions are under way and checks that whatever it had confirmed to a
// client is still there after a restart. Submissions cut off by the kill may or may not have been
// stored, and the test accepts both.
TEST_P(BoardTest, KeepsEveryAnsweredGameThroughAKillDuringFiftySubmissions) {
    constexpr size_t Players = 50;
    std::vector<std::string> keys, tickets, records;
    for (size_t i = 0; i < Players; ++i) {
        keys.push_back(Join("p" + std::to_string(i)));
        const Json ticket = Ticket(keys.back());
        tickets.push_back(ticket["ticket"]);
        // The seed must be the one the ticket was issued with. The lengths run from 60 to 109
        // frames, so no two players send the same number of frames.
        records.push_back(QuietRecord(ticket["seed"], 60 + static_cast<uint32_t>(i)));
    }
    std::mutex mutex;
    std::vector<std::pair<size_t, std::string>> answered;  // player, answer
    std::atomic<size_t> answers{0};
    std::vector<std::thread> senders;
    for (size_t i = 0; i < Players; ++i) {
        senders.emplace_back([&, i] {
            const HttpAnswer answer = Submit(keys[i], records[i], tickets[i]);
            // Only a confirmed game is a promise to keep; a request cut off before its answer
            // gives Status 0 and is left out.
            if (answer.Status == 201 || answer.Status == 200) {
                std::lock_guard lock(mutex);
                answered.emplace_back(i, answer.Body);
            }
            // Counted whatever the status and after the answer is stored, so failed submissions
            // cannot leave the main thread waiting forever.
            ++answers;
        });
    }
    while (answers < Players / 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // 50 / 3 is 16 in whole numbers, so the kill comes once at least 16 senders have returned,
    // while others may still be waiting.
    board_.Kill();
    // After the joins no thread touches answered, so it is read below without the mutex.
    for (std::thread& sender : senders) sender.join();
    // Without a confirmed game the loop over answered would check nothing and the test would pass
    // emptily.
    ASSERT_FALSE(answered.empty());

    StartBoard(board_);
    // 100 is the largest limit the API takes and more than the 50 players, so one page holds the
    // whole board.
    const Json main = Parsed(Send(Port(), "GET", "/api/boards/main?limit=100"));
    std::set<std::string> ranked;
    for (const Json& entry : main["entries"]) ranked.insert(entry["id"].get<std::string>());
    // ranked is a set, so an id listed twice would make it smaller than the total.
    EXPECT_EQ(main["total"].get<size_t>(), ranked.size());
    for (const auto& [player, body] : answered) {
        const Json sent = Json::parse(body);
        const std::string id = sent["id"];
        const Json kept = Parsed(Send(Port(), "GET", "/api/games/" + id));
        EXPECT_EQ(kept["result"], sent["result"]) << "player " << player;
        EXPECT_EQ(Send(Port(), "GET", "/api/games/" + id + "/record").Body, records[player]);
        EXPECT_TRUE(ranked.count(id)) << "player " << player << " is on the board";
        // Sent again: the first answer, and the ticket is spent.
        EXPECT_EQ(Submit(keys[player], records[player], tickets[player]).Body, body);
    }
    // Every game on the board is a game that is there, and no game is there twice.
    for (const std::string& id : ranked) EXPECT_EQ(Send(Port(), "GET", "/api/games/" + id).Status, 200);
}

// A game sent to one board must show on the other, and so must its spent ticket. The last
// submission has 91 frames instead of 90 because the same record sent again with its ticket gets
// the first answer, as the kill test shows, and not a 409.
TEST_P(BoardTest, TwoBoardsOnOneDatabaseRankTheSameGames) {
    BoardProcess second;
    StartBoard(second);
    const std::string key = Join("Ana");
    const Json ticket = Ticket(key);
    const HttpAnswer answer = Submit(key, QuietRecord(ticket["seed"], 90), ticket["ticket"]);
    ASSERT_EQ(answer.Status, 201) << answer.Body;
    const Json there = Parsed(Send(second.Port(), "GET", "/api/boards/main"));
    // This must stop the test when the board is empty, because indexing a const JSON array past
    // its end is undefined.
    ASSERT_EQ(there["total"], 1);
    EXPECT_EQ(there["entries"][0]["player"], "Ana");
    EXPECT_EQ(there["entries"][0]["id"], Parsed(answer)["id"]);
    // And the ticket used on one is used on the other.
    ExpectError(Send(second.Port(), "POST", "/api/games?ticket=" + ticket["ticket"].get<std::string>(),
                     QuietRecord(ticket["seed"], 91), key),
                409, "a ticket used on the other board");
    EXPECT_EQ(second.Stop(), 0);
}

// Holds a request half sent across the signal: the headers go before SIGTERM and the body after
// it. The board must close its listening socket at once, yet still read the body, answer 201 and
// exit with 0.
TEST_P(BoardTest, StopsOnSigtermAfterTheRequestInFlight) {
    const std::string key = Join("Ana");
    const std::string record = QuietRecord(3, 80);
    const std::string head = "POST /api/games HTTP/1.1\r\nHost: x\r\nConnection: close\r\nAuthorization: Bearer " + key +
                             "\r\nContent-Length: " + std::to_string(record.size()) + "\r\n\r\n";
    const int fd = ConnectedLoopback(Port());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(send(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    // Gives the server time to read the headers, so that the request counts as in flight when the
    // signal arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Signals the process directly, because Stop would wait for an exit that cannot come until the
    // body below is sent.
    kill(board_.Pid(), SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(ConnectedLoopback(Port()), 0) << "no new connection once stopping";
    ASSERT_EQ(send(fd, record.data(), record.size(), 0), static_cast<ssize_t>(record.size()));
    std::string received;
    char buffer[4096];
    for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) received.append(buffer, static_cast<size_t>(got));
    close(fd);
    EXPECT_EQ(ParseAnswer(received).Status, 201) << received;
    // The process may be gone already, but it is not reaped yet, so the SIGTERM that Stop sends
    // does no harm and its exit status can still be collected.
    EXPECT_EQ(board_.Stop(), 0) << board_.Error;
}


}  // namespace
}  // namespace zirk::testing
