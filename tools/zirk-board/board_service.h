#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/zirk-board/board_store.h"
#include "tools/zirk-board/page_files.h"
#include "tools/zirk-board/rate_limiter.h"
#include "tools/zirk-board/verifier_pool.h"

namespace zirk::board {

// One HTTP request as the service sees it, read whole.
struct Request {
    std::string Method;
    std::string Path;          // percent-decoded, without the query
    std::string Query;         // after '?', as sent
    std::string Authorization;
    std::string Body;
};

struct Reply {
    unsigned Status = 200;
    std::string ContentType = "application/json";
    std::string Body;
    std::vector<std::pair<std::string, std::string>> Headers;  // Retry-After, Allow
};

// {"error": "one line"} with its status.
Reply ErrorReply(unsigned status, const std::string& problem);

// The board's HTTP interface, without HTTP: a request in, a reply out, on any thread.
class BoardService {
public:
    BoardService(BoardStore& store, VerifierPool& verifiers, const PageFiles& page);

    Reply Handle(const Request& request);

    // How long a ticket serves, and the clock (milliseconds since 1970, UTC).
    static constexpr int64_t TicketLifetimeMs = 3600 * 1000;
    static int64_t NowMs();

private:
    Reply AddPlayer(const Request& request);
    Reply AddTicket(const Request& request, const PlayerRow& player);
    Reply AddGame(const Request& request, const PlayerRow& player);
    Reply ShowBoards();
    Reply ShowBoard(const std::string& board, const Request& request);
    Reply ShowGame(const std::string& id);
    Reply ShowRecord(const std::string& id);
    Reply ShowPlayer(const std::string& name, const Request& request);
    Reply ShowPage(const Request& request);
    // The player the request's key belongs to, or the 401 to send.
    bool Authorized(const Request& request, PlayerRow& player, Reply& refusal);

    BoardStore& store_;
    VerifierPool& verifiers_;
    const PageFiles& page_;
    RateLimiter games_{GamesPerMinute};
    RateLimiter tickets_{TicketsPerMinute};
};

// Helpers the service's parts share, kept here so that each has one writing.
std::string IsoTime(int64_t ms);          // "2027-01-05T00:08:50.123Z"
std::string UtcDate(int64_t ms);          // "2027-01-05"
bool IsBoardName(const std::string& board);
uint32_t DailySeed(const std::string& secret, const std::string& date);

}  // namespace zirk::board
