#pragma once
// The terminal game's side of a rankings server (zirk-board): its HTTP interface through
// libcurl, one request at a time, nothing of it while a game is played.
#include <cstdint>
#include <string>

namespace zirk::board {

// What the board answered: its status and body, or why no answer came.
struct BoardReply {
    long Status = 0;        // the HTTP status; 0 when the board could not be reached
    std::string Body;       // the answer's body, as sent
    std::string Problem;    // one line: the board's "error", or why it could not be reached

    bool Ok() const { return Status == 200 || Status == 201; }
};

// A ticket: the seed of one ranked game, chosen by the board.
struct Ticket {
    std::string Id;
    uint32_t Seed = 0;
    std::string Daily;  // "YYYY-MM-DD" for the day's game, else empty
};

// The answer to a game sent: its id, and its board and place when it was ranked.
struct Submission {
    std::string Id;
    std::string Board;  // empty when unranked
    int64_t Rank = 0;   // 0 when unranked
};

class BoardClient {
public:
    // address: "http://host:port" or with https, a trailing slash or not.
    explicit BoardClient(std::string address);

    // POST /api/players: the key for a new name.
    BoardReply Join(const std::string& name, std::string& key);
    // POST /api/tickets (daily: ?daily=1): a seed for one ranked game.
    BoardReply TakeTicket(const std::string& key, bool daily, Ticket& ticket);
    // POST /api/games: a record, with its ticket (ranked) or none (kept as the player's).
    BoardReply Submit(const std::string& key, const std::string& record, const std::string& ticket,
                      Submission& submission);

    const std::string& Address() const { return address_; }

private:
    BoardReply Post(const std::string& path, const std::string& key, const std::string& body,
                    const char* contentType, long timeoutSeconds);

    std::string address_;
};

// An address with its trailing slashes taken off; false (with the problem) for anything
// but an http:// or https:// address.
bool NormalBoardAddress(const std::string& given, std::string& address, std::string& problem);

}  // namespace zirk::board
