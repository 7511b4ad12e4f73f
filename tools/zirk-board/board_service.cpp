/*
 * Answers the board's requests by routing on path and method, checking the input, and turning what
 * the store returns into JSON replies. A player registers for a key, uses the key to draw a ticket
 * with a seed, and sends back the record of a game played on that seed. A sent record passes the
 * inexpensive checks first, then a verifier plays it, and only then does the store use up the
 * ticket and rank the game. Refusals travel as ordinary replies with an error line, through return
 * values or a refusal argument.
 */
#include "tools/zirk-board/board_service.h"

#include <chrono>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>

#include "tools/zirk-board/percent_decoding.h"
#include "tools/zirk-board/player_names.h"
#include "tools/zirk-board/record_identity.h"
#include "tools/zirk-board/secrets.h"
#include "tools/zirk-board/verify_worker.h"

namespace zirk::board {
namespace {

using Json = nlohmann::ordered_json;

constexpr size_t DefaultLimit = 50;
// The refusal text in Paging spells this number out, so the two change together.
constexpr size_t MaxLimit = 100;
// What a busy server asks the client to wait, in seconds.
constexpr int BusyRetrySeconds = 2;
// A record's frames at 60 a second, less this much, is the least time its game can take.
constexpr int64_t PlayTimeGraceMs = 2000;
constexpr std::string_view DailyPrefix = "daily-";

// Writes one line without indentation. The replace handler puts a substitute character where a
// string holds invalid UTF-8; the library's default would throw there, and a reply would be lost
// over one bad byte.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

Reply JsonReply(unsigned status, const Json& json) { return Reply{status, "application/json", Dump(json), {}}; }

// Splits on '&' and '=' before decoding, so an encoded '&' or '=' stays inside its value. A later
// duplicate overwrites an earlier one, and a name without '=' gets an empty value:
// "limit=5&limit=7&daily" gives limit "7" and daily "".
std::map<std::string, std::string> QueryOf(std::string_view query) {
    std::map<std::string, std::string> fields;
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const size_t eq = pair.find('=');
        if (!pair.empty()) {
            fields[PercentDecoded(pair.substr(0, eq), PlusIs::Space)] =
                eq == std::string_view::npos ? "" : PercentDecoded(pair.substr(eq + 1), PlusIs::Space);
        }
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    }
    return fields;
}

// A whole decimal number in [low, high]; false for anything else.
bool Bounded(const std::string& text, int64_t low, int64_t high, int64_t& value) {
    // Twelve digits at most keep the sum below 10^12, so the multiplication below cannot overflow.
    // Signs and spaces fail the digit test; leading zeros pass, so "007" is 7.
    if (text.empty() || text.size() > 12) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high;
}

// Fields that are absent keep the defaults. On false, refusal holds the 400 to send, and limit or
// offset may already hold the rejected number, so callers must not use them.
bool Paging(const Request& request, int64_t& limit, int64_t& offset, Reply& refusal) {
    const auto query = QueryOf(request.Query);
    limit = DefaultLimit;
    offset = 0;
    if (const auto found = query.find("limit"); found != query.end() && !Bounded(found->second, 1, MaxLimit, limit)) {
        refusal = ErrorReply(400, "limit is a number from 1 to 100");
        return false;
    }
    if (const auto found = query.find("offset"); found != query.end() && !Bounded(found->second, 0, 1'000'000'000'000, offset)) {
        refusal = ErrorReply(400, "offset is a number from 0");
        return false;
    }
    return true;
}

// The form Sha256Hex gives a game's id: 64 lowercase hex digits, with capitals refused. Callers
// test it before asking the store, so a malformed id costs no query. Authorized applies the same
// test to player keys.
bool IsGameId(std::string_view id) {
    if (id.size() != 64) return false;
    for (const char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Parsing with exceptions off yields a discarded value for bad text, which is swapped for the
// fallback, so one unreadable stored result does not fail a whole listing.
Json ParsedOr(const std::string& text, Json fallback) {
    Json parsed = Json::parse(text, nullptr, false);
    return parsed.is_discarded() ? fallback : parsed;
}

// A game without a place shows as null in the JSON; the field is still present.
Json RankJson(const std::optional<int64_t>& rank) { return rank ? Json(*rank) : Json(nullptr); }

Json BoardJson(const std::optional<std::string>& board) { return board ? Json(*board) : Json(nullptr); }

// The Allow header names the method the path does take. Handle treats HEAD as GET, so paths that
// answer "GET" here serve HEAD too.
Reply MethodNotAllowed(const char* allowed) {
    Reply reply = ErrorReply(405, std::string("this path takes ") + allowed + " only");
    reply.Headers.emplace_back("Allow", allowed);
    return reply;
}

// A refusal that a wait of this many seconds may lift.
Reply RetryLater(unsigned status, const std::string& problem, int seconds) {
    Reply reply = ErrorReply(status, problem);
    reply.Headers.emplace_back("Retry-After", std::to_string(seconds));
    return reply;
}

}  // namespace

Reply ErrorReply(unsigned status, const std::string& problem) {
    // Keeps the text up to the first line break, as the reply promises one line. Without a break,
    // find gives npos and substr keeps the whole text.
    std::string line = problem.substr(0, problem.find('\n'));
    return JsonReply(status, Json{{"error", line}});
}

// Wall-clock time, not a steady clock, because the value is stored with tickets and games,
// compared in later requests and turned into dates.
int64_t BoardService::NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Splits ms into whole seconds for the calendar and a remainder for the fraction: 1500 becomes
// 1970-01-01T00:00:01.500Z. It expects ms of 0 or more, since a negative remainder would spoil the
// last field.
std::string IsoTime(int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    // gmtime_r fills the caller's own struct; gmtime would share one buffer between the threads
    // that call Handle.
    gmtime_r(&seconds, &parts);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(ms % 1000));
    return text;
}

// The first ten characters are the date as long as the year has four digits.
std::string UtcDate(int64_t ms) { return IsoTime(ms).substr(0, 10); }

// Accepts the main board, the practice boards and the daily boards. Practice names are tested by
// building the name of each of the 20 combinations of visibility and starting level, so
// PracticeBoardName stays the one place that knows their form.
bool IsBoardName(const std::string& board) {
    if (board == "main") return true;
    for (const bool visible : {false, true}) {
        for (uint16_t from = 0; from <= 900; from = static_cast<uint16_t>(from + 100)) {
            PracticeSettings practice;
            practice.Visible = visible;
            practice.FromLevel = from;
            // The combination that is no practice at all is skipped.
            if (practice.Any() && PracticeBoardName(practice) == board) return true;
        }
    }
    // The exact length, prefix plus ten characters, is checked first because sscanf would ignore
    // trailing text.
    if (!board.starts_with(DailyPrefix) || board.size() != DailyPrefix.size() + 10) return false;
    // A real date, as UtcDate writes it.
    const std::string date = board.substr(DailyPrefix.size());
    // The struct counts years from 1900 and months from 0, hence the two subtractions below.
    std::tm parts{};
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d", &parts.tm_year, &parts.tm_mon, &parts.tm_mday) != 3) return false;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    const std::time_t at = timegm(&parts);
    // timegm carries impossible days over into the next month, so writing the date back exposes
    // them: "2027-02-30" returns as "2027-03-02" and is refused. The same comparison refuses loose
    // spellings that sscanf lets through. Dates before 1970 fail the first test.
    return at >= 0 && UtcDate(static_cast<int64_t>(at) * 1000) == date;
}

// The same secret and date give each player the same seed, and without the secret the seed of a
// coming day cannot be worked out. The first four bytes of the MAC are joined with the highest
// first: 01 02 03 04 gives 0x01020304.
uint32_t DailySeed(const std::string& secret, const std::string& date) {
    const std::string mac = HmacSha256(secret, "zirk daily seed " + date);
    // Each char goes through uint8_t before it is widened; a negative char would otherwise extend
    // its sign over the higher bytes.
    return static_cast<uint32_t>(static_cast<uint8_t>(mac[0])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(mac[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(mac[2])) << 8 | static_cast<uint8_t>(mac[3]);
}

// The store, verifiers and page files are kept as references, so they must outlive the service.
BoardService::BoardService(BoardStore& store, VerifierPool& verifiers, const PageFiles& page)
    : store_(store), verifiers_(verifiers), page_(page) {}

// Paths outside /api/ belong to the page files, apart from the health check. Within the API the
// method is checked before the key, so a wrong method gets 405 even without a key.
Reply BoardService::Handle(const Request& request) {
    const std::string& path = request.Path;
    const bool get = request.Method == "GET" || request.Method == "HEAD";
    const bool post = request.Method == "POST";
    if (path == "/healthz") {
        if (!get) return MethodNotAllowed("GET");
        return Reply{200, "text/plain; charset=utf-8", "ok", {}};
    }
    if (!path.starts_with("/api/")) {
        // A wrong method gets 405 only where a file exists; otherwise the path is simply not
        // found.
        if (!get) return page_.Find(path) != nullptr ? MethodNotAllowed("GET") : ErrorReply(404, "no such file");
        return ShowPage(request);
    }
    PlayerRow player;
    Reply refusal;
    if (path == "/api/players") {
        if (!post) return MethodNotAllowed("POST");
        return AddPlayer(request);
    }
    if (path == "/api/tickets" || path == "/api/games") {
        if (!post) return MethodNotAllowed("POST");
        // Both paths need a known player, and the key is checked before the body or query is
        // looked at.
        if (!Authorized(request, player, refusal)) return refusal;
        return path == "/api/tickets" ? AddTicket(request, player) : AddGame(request, player);
    }
    if (path == "/api/boards") return get ? ShowBoards() : MethodNotAllowed("GET");
    constexpr std::string_view Boards = "/api/boards/", Games = "/api/games/", Players = "/api/players/";
    // Something must follow the prefix: "/api/boards/" alone falls through to the final 404.
    if (path.starts_with(Boards) && path.size() > Boards.size()) {
        return get ? ShowBoard(path.substr(Boards.size()), request) : MethodNotAllowed("GET");
    }
    if (path.starts_with(Games) && path.size() > Games.size()) {
        std::string rest = path.substr(Games.size());
        constexpr std::string_view RecordPart = "/record";
        const bool record = rest.ends_with(RecordPart);
        // Cuts the suffix to leave the bare id: "ID/record" becomes "ID" with record set. A slash
        // that remains after that means a deeper path, which no game has.
        if (record) rest.resize(rest.size() - RecordPart.size());
        if (rest.find('/') != std::string::npos) return ErrorReply(404, "no such game");
        if (!get) return MethodNotAllowed("GET");
        return record ? ShowRecord(rest) : ShowGame(rest);
    }
    if (path.starts_with(Players) && path.size() > Players.size()) {
        return get ? ShowPlayer(path.substr(Players.size()), request) : MethodNotAllowed("GET");
    }
    // The echoed path is cut to 80 characters to keep the error short.
    return ErrorReply(404, "no such thing: " + path.substr(0, 80));
}

// Writes player only on success and refusal only on failure. The store knows keys by their hash,
// so the key sent is hashed and the hash looked up.
bool BoardService::Authorized(const Request& request, PlayerRow& player, Reply& refusal) {
    constexpr std::string_view Bearer = "Bearer ";
    const std::string& header = request.Authorization;
    if (header.empty()) {
        refusal = ErrorReply(401, "no key: send Authorization: Bearer KEY");
        return false;
    }
    // Another scheme leaves the key empty, which then fails the length test and ends as an unknown
    // key.
    const std::string key = header.starts_with(Bearer) ? header.substr(Bearer.size()) : std::string();
    std::optional<PlayerRow> found;
    if (key.size() == 64 && IsGameId(key)) found = store_.PlayerByKeyHash(Sha256Hex(key));
    if (!found) {
        refusal = ErrorReply(401, "unknown key");
        return false;
    }
    player = *found;
    return true;
}

// The reply is the one place the plain key appears. Only its hash is stored, so a lost key cannot
// be read back from the database.
Reply BoardService::AddPlayer(const Request& request) {
    const Json body = Json::parse(request.Body, nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("name") || !body["name"].is_string()) {
        return ErrorReply(400, "expected {\"name\": \"NAME\"}");
    }
    const std::string name = body["name"].get<std::string>();
    std::string nameKey, problem;
    if (!CheckPlayerName(name, nameKey, problem)) return ErrorReply(400, problem);
    const std::string key = RandomHex(32);
    // The store's insert decides whether the name is free, so two requests for the same name at
    // once cannot both succeed. The name is unique by nameKey, not by its displayed spelling.
    if (!store_.AddPlayer(PlayerRow{nameKey, name}, Sha256Hex(key), NowMs())) return ErrorReply(409, "the name is taken");
    return JsonReply(201, Json{{"name", name}, {"key", key}});
}

// The query is checked before the limiter is asked, so a malformed daily value does not count
// against the player's tickets.
Reply BoardService::AddTicket(const Request& request, const PlayerRow& player) {
    const auto query = QueryOf(request.Query);
    bool daily = false;
    if (const auto found = query.find("daily"); found != query.end()) {
        if (found->second != "1" && found->second != "0") return ErrorReply(400, "daily is 1 or 0");
        daily = found->second == "1";
    }
    const int64_t now = NowMs();
    int retryAfter = 0;
    if (!tickets_.Allow(player.NameKey, now, retryAfter)) {
        return RetryLater(429, "more than 20 tickets a minute: wait", retryAfter);
    }
    TicketRow ticket;
    ticket.Ticket = RandomHex(32);
    ticket.Player = player.NameKey;
    ticket.IssuedMs = now;
    if (daily) {
        ticket.Daily = UtcDate(now);
        ticket.Seed = DailySeed(store_.DailySecret(), ticket.Daily);
        // The ticket is passed by reference and may come back as the one already issued today,
        // with its own text, seed and issue time. The reply below must therefore be built from it
        // after this call.
        if (store_.DailyTicket(ticket, now, TicketLifetimeMs) == BoardStore::Daily::Used) {
            return ErrorReply(409, "today's game was played: one a day");
        }
    } else {
        ticket.Seed = RandomSeed();
        // Storing an ordinary ticket also cancels the player's earlier open ordinary one.
        store_.AddTicket(ticket);
    }
    return JsonReply(201, Json{{"ticket", ticket.Ticket},
                               {"seed", ticket.Seed},
                               {"daily", daily ? Json(ticket.Daily) : Json(nullptr)},
                               {"expires", IsoTime(ticket.IssuedMs + TicketLifetimeMs)}});
}

// The order goes from cheap to costly: rate limit, known record, form and length, ticket, then the
// verifier. The ticket is only read here; store_.AddGame uses it up, so a refusal before that
// leaves it open for another try.
Reply BoardService::AddGame(const Request& request, const PlayerRow& player) {
    const int64_t now = NowMs();
    int retryAfter = 0;
    if (!games_.Allow(player.NameKey, now, retryAfter)) {
        return RetryLater(429, "more than 60 games a minute: wait", retryAfter);
    }
    // The id is the hash of the body, so the same bytes always mean the same game, and a client
    // that lost the reply can send the record again.
    const std::string id = Sha256Hex(request.Body);
    // Repeats the answer stored with the game, with 200 in place of the 201 of the first time. The
    // rank in it is the one from when the game was added.
    const auto again = [&](const GameRow& existing) {
        if (existing.PlayerKey != player.NameKey) return ErrorReply(409, "this record was sent by another player");
        return Reply{200, "application/json", existing.Answer, {}};
    };
    if (const std::optional<GameRow> existing = store_.Game(id)) return again(*existing);

    RecordIdentity identity;
    std::string problem;
    if (!ReadRecordIdentity(request.Body, identity, problem)) return ErrorReply(400, problem);
    const uint64_t frames = identity.Script.FrameCount;
    // Refuses overlong records before they take up a verifier, and keeps the frame arithmetic
    // below small.
    if (frames > MaxVerifiedFrames) {
        return ErrorReply(422, "the record has " + std::to_string(frames) + " frames, more than the 216000 a board plays");
    }

    const auto query = QueryOf(request.Query);
    // Without a ticket both stay empty: the game is verified and stored but enters no board.
    std::optional<std::string> board, ticketId;
    if (const auto found = query.find("ticket"); found != query.end()) {
        ticketId = found->second;
        const std::optional<TicketRow> ticket = store_.Ticket(*ticketId);
        // A ticket of another player gets the same answer as one that does not exist.
        if (!ticket || ticket->Player != player.NameKey) return ErrorReply(409, "no such ticket of yours");
        if (ticket->State == "used") return ErrorReply(409, "the ticket was used");
        if (ticket->State == "cancelled") return ErrorReply(409, "the ticket was cancelled by a newer one");
        // The hour ends exactly at issue plus lifetime: a game sent on that very millisecond is
        // already too late.
        if (now >= ticket->IssuedMs + TicketLifetimeMs) return ErrorReply(409, "the ticket expired");
        if (identity.Script.Seed != ticket->Seed) {
            return ErrorReply(409, "the record's seed " + std::to_string(identity.Script.Seed) + " is not the ticket's " +
                                       std::to_string(ticket->Seed));
        }
        if (identity.Game.Stepped) return ErrorReply(409, "a game played in step mode is not ranked");
        if (!ticket->Daily.empty() && identity.Script.Practice.Any()) return ErrorReply(409, "the day's game is the real game, not practice");
        // 3600 frames are 60000 ms of play, less the 2000 ms grace, so at least 58000 ms must have
        // passed since the ticket. Below 120 frames the limit is negative and refuses nothing.
        const int64_t leastMs = static_cast<int64_t>(frames) * 1000 / 60 - PlayTimeGraceMs;
        if (now - ticket->IssuedMs < leastMs) {
            return ErrorReply(422, "faster than it could be played: " + std::to_string(frames) + " frames sent " +
                                       std::to_string((now - ticket->IssuedMs) / 1000) + " s after the ticket");
        }
        // A daily game goes to the board of the ticket's day, even when it is sent after midnight.
        // Otherwise the record's practice settings choose the board.
        board = ticket->Daily.empty() ? PracticeBoardName(identity.Script.Practice) : std::string(DailyPrefix) + ticket->Daily;
    }

    std::string played;
    switch (verifiers_.Verify(request.Body, played, problem)) {
        case VerifierPool::Outcome::Played: break;
        // A busy reply does not spend the ticket, so the client can send the same request again
        // after the wait.
        case VerifierPool::Outcome::Busy: return RetryLater(503, "the verifiers are busy: try again", BusyRetrySeconds);
        case VerifierPool::Outcome::BadRecord: return ErrorReply(400, problem);
        case VerifierPool::Outcome::Refused: return ErrorReply(422, problem);
        case VerifierPool::Outcome::Failed: return ErrorReply(500, problem);
    }
    const Json worker = Json::parse(played, nullptr, false);
    // contains is false for JSON that is not an object, so such an answer is refused here as well.
    if (worker.is_discarded() || !worker.contains("result") || !worker.contains("order")) {
        return ErrorReply(500, "the verifier's answer was not understood");
    }
    NewGame game;
    game.Id = id;
    game.PlayerKey = player.NameKey;
    game.Board = board;
    game.Ticket = ticketId;
    game.Record = request.Body;
    game.Result = Dump(worker["result"]);
    // The time is taken anew after verification. The ticket was checked against the earlier now,
    // so a long verification cannot make it expire.
    game.Key = RankKey{worker["order"]["grade"].get<int64_t>(), worker["order"]["level"].get<int64_t>(),
                       worker["order"]["time_frames"].get<int64_t>(), NowMs()};
    game.When = IsoTime(game.Key.WhenMs);
    std::string answer;
    std::optional<GameRow> existing;
    // The store calls this inside its transaction, once the rank is known, so that the answer can
    // be saved with the game. A retried transaction calls it again, so it must do no more than
    // build text.
    const auto makeAnswer = [&](std::optional<int64_t> rank) {
        return Dump(Json{{"id", id}, {"player", player.Name}, {"board", BoardJson(board)}, {"rank", RankJson(rank)},
                         {"result", worker["result"]}});
    };
    switch (store_.AddGame(game, makeAnswer, answer, existing)) {
        case BoardStore::Added::Added: return Reply{201, "application/json", answer, {}};
        // The ticket was open when checked above, but another request used or cancelled it in the
        // meantime.
        case BoardStore::Added::TicketGone: return ErrorReply(409, "the ticket was used");
        // The same record was stored by another request while this one was being verified; it is
        // answered as a resend.
        case BoardStore::Added::Exists: break;
    }
    if (!existing) return ErrorReply(500, "the game was there and then was not");
    return again(*existing);
}

// Keeps the store's order except for the main board, which moves to the front.
Reply BoardService::ShowBoards() {
    Json boards = Json::array();
    bool mainListed = false;
    const auto listed = store_.Boards();
    for (const auto& [board, players] : listed) {
        if (board == "main") {
            boards.insert(boards.begin(), Json{{"board", board}, {"players", players}});
            mainListed = true;
        } else {
            boards.push_back(Json{{"board", board}, {"players", players}});
        }
    }
    // The main board is always there, the first.
    if (!mainListed) boards.insert(boards.begin(), Json{{"board", "main"}, {"players", 0}});
    return JsonReply(200, Json{{"boards", boards}});
}

// A valid name with no games gives an empty list and a total of 0, not a 404.
Reply BoardService::ShowBoard(const std::string& board, const Request& request) {
    if (!IsBoardName(board)) return ErrorReply(404, "no such board");
    int64_t limit = 0, offset = 0;
    Reply refusal;
    if (!Paging(request, limit, offset, refusal)) return refusal;
    Json entries = Json::array();
    for (const BoardEntry& entry : store_.BoardEntries(board, limit, offset)) {
        // An unreadable result becomes an empty object, so the row still appears, with the default
        // values below.
        const Json result = ParsedOr(entry.Result, Json::object());
        entries.push_back(Json{{"rank", entry.Rank},
                               {"player", entry.Player},
                               {"id", entry.Id},
                               {"grade", result.value("grade", "")},
                               {"level", result.value("level", 0)},
                               {"time", result.value("time", "")},
                               {"score", result.value("score", 0)},
                               {"when", entry.When}});
    }
    // The total is a separate query after the entries, so a game arriving in between may be
    // counted without being listed.
    return JsonReply(200, Json{{"board", board}, {"total", store_.BoardTotal(board)}, {"entries", entries}});
}

// The rank is the player's present place on the game's board, which rests on their best game
// there. A weaker game shows the same rank as the best one.
Reply BoardService::ShowGame(const std::string& id) {
    const std::optional<GameRow> game = IsGameId(id) ? store_.Game(id) : std::nullopt;
    if (!game) return ErrorReply(404, "no such game");
    const std::optional<int64_t> rank = game->Board ? store_.PlaceOf(*game->Board, game->PlayerKey) : std::nullopt;
    return JsonReply(200, Json{{"id", game->Id},
                               {"player", game->Player},
                               {"board", BoardJson(game->Board)},
                               {"rank", RankJson(rank)},
                               {"result", ParsedOr(game->Result, nullptr)},
                               {"when", game->When}});
}

// Returns the body as it was sent, whose SHA-256 is the id.
Reply BoardService::ShowRecord(const std::string& id) {
    const std::optional<std::string> record = IsGameId(id) ? store_.Record(id) : std::nullopt;
    if (!record) return ErrorReply(404, "no such game");
    return Reply{200, "text/plain; charset=utf-8", *record, {}};
}

Reply BoardService::ShowPlayer(const std::string& name, const Request& request) {
    std::string nameKey, problem;
    // The name is reduced to its key first, the same way as at registration. A name that fails the
    // check cannot belong to a player, so it gets the same 404.
    const std::optional<PlayerRow> player = CheckPlayerName(name, nameKey, problem) ? store_.PlayerByNameKey(nameKey) : std::nullopt;
    if (!player) return ErrorReply(404, "no such player");
    int64_t limit = 0, offset = 0;
    Reply refusal;
    if (!Paging(request, limit, offset, refusal)) return refusal;
    Json games = Json::array();
    // The player's place per board, so that several games on one board on this page cost one
    // query.
    std::map<std::string, std::optional<int64_t>> places;
    for (const GameRow& game : store_.PlayerGames(player->NameKey, limit, offset)) {
        std::optional<int64_t> rank;
        if (game.Board) {
            const auto found = places.find(*game.Board);
            rank = found != places.end() ? found->second : (places[*game.Board] = store_.PlaceOf(*game.Board, player->NameKey));
        }
        games.push_back(Json{{"id", game.Id},
                             {"board", BoardJson(game.Board)},
                             {"rank", RankJson(rank)},
                             {"result", ParsedOr(game.Result, nullptr)},
                             {"when", game.When}});
    }
    return JsonReply(200, Json{{"name", player->Name}, {"games", games}});
}

Reply BoardService::ShowPage(const Request& request) {
    const PageFiles::File* file = page_.Find(request.Path);
    if (file == nullptr) return ErrorReply(404, "no such file");
    return Reply{200, file->Type, file->Bytes, {}};
}

}  // namespace zirk::board
