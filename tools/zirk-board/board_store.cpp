/*
 * Keeps players, tickets, games and rankings in an SQL database. Public operations run through
 * Retried, which leases a connection and repeats the work on a retryable error, so each piece of
 * work must be fit to run again from its start. Steps that belong together share a transaction,
 * and uniqueness rules in the tables settle races between requests. The ranking is one row per
 * player and board in bests, and its order is written out in several queries that must agree.
 */
#include "tools/zirk-board/board_store.h"

#include <charconv>

#include "tools/zirk-board/secrets.h"

namespace zirk::board {
namespace {

// Version 1: players, tickets, games, and each player's best game on each board.
constexpr const char* SchemaOne[] = {
    "CREATE TABLE players (name_key TEXT PRIMARY KEY, name TEXT NOT NULL, key_hash TEXT NOT NULL UNIQUE,"
    " created_ms BIGINT NOT NULL)",
    "CREATE TABLE tickets (ticket TEXT PRIMARY KEY, player TEXT NOT NULL, seed BIGINT NOT NULL, daily TEXT,"
    " issued_ms BIGINT NOT NULL, state TEXT NOT NULL)",
    // One ticket of the day per player; ordinary tickets have no day and are not counted.
    "CREATE UNIQUE INDEX tickets_daily ON tickets (player, daily)",
    "CREATE INDEX tickets_open ON tickets (player, state)",
    "CREATE TABLE games (id TEXT PRIMARY KEY, player TEXT NOT NULL, board TEXT, ticket TEXT, record BYTES NOT NULL,"
    " result TEXT NOT NULL, answer TEXT NOT NULL, when_ms BIGINT NOT NULL, when_text TEXT NOT NULL)",
    "CREATE INDEX games_player ON games (player, when_ms)",
    "CREATE TABLE bests (board TEXT NOT NULL, player TEXT NOT NULL, game TEXT NOT NULL, grade BIGINT NOT NULL,"
    " level BIGINT NOT NULL, time_frames BIGINT NOT NULL, when_ms BIGINT NOT NULL, PRIMARY KEY (board, player))",
    "CREATE INDEX bests_order ON bests (board, grade DESC, level DESC, time_frames, when_ms, game)",
};

// o before m in a board's order: the rule of RankKey, in SQL.
constexpr const char* Before =
    "(o.grade > m.grade OR (o.grade = m.grade AND (o.level > m.level OR (o.level = m.level AND"
    " (o.time_frames < m.time_frames OR (o.time_frames = m.time_frames AND (o.when_ms < m.when_ms OR"
    " (o.when_ms = m.when_ms AND o.game < m.game))))))))";

// Counts the first try too, so work runs at most eight times.
constexpr int Attempts = 8;

// A NULL cell or text without a leading number gives 0, because from_chars leaves value untouched
// when it fails.
int64_t Number(const std::optional<std::string>& cell) {
    int64_t value = 0;
    if (cell) std::from_chars(cell->data(), cell->data() + cell->size(), value);
    return value;
}

// NULL and empty text become the same here. For a ticket's day that is intended: an empty Daily
// marks an ordinary ticket.
std::string Text(const std::optional<std::string>& cell) { return cell ? *cell : std::string(); }

// Reads cells by position, in the order of TicketColumns; a column added or moved there must be
// changed here as well.
TicketRow TicketOf(const SqlRow& row) {
    TicketRow ticket;
    ticket.Ticket = Text(row[0]);
    ticket.Player = Text(row[1]);
    // The column is a BIGINT because a 32-bit unsigned seed can exceed the signed 32-bit range;
    // the value returns to its own width here.
    ticket.Seed = static_cast<uint32_t>(Number(row[2]));
    ticket.Daily = Text(row[3]);
    ticket.IssuedMs = Number(row[4]);
    ticket.State = Text(row[5]);
    return ticket;
}

constexpr const char* TicketColumns = "SELECT ticket, player, seed, daily, issued_ms, state FROM tickets ";
// The join supplies the player's display name, since games hold only the name key. GameOf depends
// on this column order.
constexpr const char* GameColumns =
    "SELECT g.id, p.name, g.player, g.board, g.result, g.answer, g.when_text FROM games g"
    " JOIN players p ON p.name_key = g.player ";

GameRow GameOf(const SqlRow& row) {
    GameRow game;
    game.Id = Text(row[0]);
    game.Player = Text(row[1]);
    game.PlayerKey = Text(row[2]);
    // Stays optional, unlike the text cells, since NULL means the game was never ranked.
    game.Board = row[3];
    game.Result = Text(row[4]);
    game.Answer = Text(row[5]);
    game.When = Text(row[6]);
    return game;
}

}  // namespace

// Runs work until it returns or fails for good, and passes its result on. Work may run several
// times, so it must open its own transaction and must not build on what an earlier attempt left in
// captured variables.
template <class Work>
auto BoardStore::Retried(Work work) {
    for (int attempt = 1;; ++attempt) {
        // Taken inside the loop, so each attempt has its own lease and the old one is given up
        // before the next begins.
        SqlPool::Lease lease = pool_.Take();
        try {
            return work(*lease);
        } catch (const SqlError& error) {
            // A connection that failed may be broken: the next one is opened afresh.
            lease.Discard();
            // Errors that a repeat cannot cure leave at once; a retryable one leaves after the
            // last attempt.
            if (!error.Retry || attempt == Attempts) throw;
        }
    }
}

// The schema is ready before the constructor returns; if that fails it throws and there is no
// store.
BoardStore::BoardStore(const std::string& url) : pool_(url) { BringUpSchema(); }

// Creates or checks the tables in one transaction, so a failure midway leaves no half-made schema
// recorded as complete. It does not go through Retried: an error here ends the start.
void BoardStore::BringUpSchema() {
    SqlPool::Lease lease = pool_.Take();
    SqlConnection& db = *lease;
    SqlTransaction transaction(db);
    // The lock comes before the version is read. Otherwise two servers starting together could
    // both find an empty database and both create the tables.
    db.LockSchema();
    db.Query("CREATE TABLE IF NOT EXISTS board_meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)");
    const SqlRows version = db.Query("SELECT value FROM board_meta WHERE name = 'schema'");
    // A new database has no version row and counts as 0.
    const int64_t found = version.empty() ? 0 : Number(version[0][0]);
    // Tables of a later version may have rules this code does not know, so it stops before
    // touching them.
    if (found > SchemaVersion) {
        throw SchemaError("the database's schema is version " + std::to_string(found) + ", newer than this zirk-board's " +
                          std::to_string(SchemaVersion) + ": use a newer zirk-board");
    }
    if (found < 1) {
        for (const char* statement : SchemaOne) db.Query(statement);
        // Made once, together with the tables. Daily seeds derive from it, so replacing it later
        // would change the seed of each day.
        db.Query("INSERT INTO board_meta (name, value) VALUES ('daily_secret', $1)", {std::string_view(RandomHex(32))});
    }
    // Later versions: one step each from the version found, here.
    if (found < SchemaVersion) {
        const std::string written = std::to_string(SchemaVersion);
        // Inserts the version the first time and overwrites it after an upgrade.
        db.Query("INSERT INTO board_meta (name, value) VALUES ('schema', $1) ON CONFLICT (name) DO UPDATE SET value = $1",
                 {std::string_view(written)});
    }
    // Read back even when it was just written, so new and existing databases take the same path.
    const SqlRows secret = db.Query("SELECT value FROM board_meta WHERE name = 'daily_secret'");
    if (secret.empty()) throw SchemaError("the database has no daily secret");
    dailySecret_ = Text(secret[0][0]);
    transaction.Commit();
}

// Returns false when the name or key hash is already present. The insert itself is the test; a
// query beforehand would leave a gap in which another request could take the name.
bool BoardStore::AddPlayer(const PlayerRow& player, const std::string& keyHash, int64_t nowMs) {
    return Retried([&](SqlConnection& db) {
        try {
            db.Query("INSERT INTO players (name_key, name, key_hash, created_ms) VALUES ($1, $2, $3, $4)",
                     {std::string_view(player.NameKey), std::string_view(player.Name), std::string_view(keyHash), nowMs});
            return true;
        } catch (const SqlError& error) {
            // Other errors go on to Retried, which decides whether to repeat.
            if (!error.Unique) throw;
            return false;
        }
    });
}

std::optional<PlayerRow> BoardStore::PlayerByKeyHash(const std::string& keyHash) {
    return Retried([&](SqlConnection& db) -> std::optional<PlayerRow> {
        const SqlRows rows = db.Query("SELECT name_key, name FROM players WHERE key_hash = $1", {std::string_view(keyHash)});
        if (rows.empty()) return std::nullopt;
        return PlayerRow{Text(rows[0][0]), Text(rows[0][1])};
    });
}

std::optional<PlayerRow> BoardStore::PlayerByNameKey(const std::string& nameKey) {
    return Retried([&](SqlConnection& db) -> std::optional<PlayerRow> {
        const SqlRows rows = db.Query("SELECT name_key, name FROM players WHERE name_key = $1", {std::string_view(nameKey)});
        if (rows.empty()) return std::nullopt;
        return PlayerRow{Text(rows[0][0]), Text(rows[0][1])};
    });
}

// Cancelling and inserting share a transaction, so a failure cannot leave the player with the old
// ticket cancelled and no new one.
void BoardStore::AddTicket(const TicketRow& ticket) {
    Retried([&](SqlConnection& db) {
        SqlTransaction transaction(db);
        // Daily tickets have a day and are left alone, so drawing an ordinary ticket does not cost
        // the player the day's game.
        db.Query("UPDATE tickets SET state = 'cancelled' WHERE player = $1 AND daily IS NULL AND state = 'open'",
                 {std::string_view(ticket.Player)});
        db.Query("INSERT INTO tickets (ticket, player, seed, daily, issued_ms, state) VALUES ($1, $2, $3, NULL, $4, 'open')",
                 {std::string_view(ticket.Ticket), std::string_view(ticket.Player), int64_t{ticket.Seed}, ticket.IssuedMs});
        transaction.Commit();
        return 0;
    });
}

// Gives the player's one ticket for the day. The caller passes in a fresh ticket: it is stored
// when there is none yet, and otherwise overwritten with the stored one. Issued, Same and Used
// tell which case it was.
BoardStore::Daily BoardStore::DailyTicket(TicketRow& ticket, int64_t nowMs, int64_t lifetimeMs) {
    return Retried([&](SqlConnection& db) {
        SqlTransaction transaction(db);
        const std::string select = std::string(TicketColumns) + "WHERE player = $1 AND daily = $2";
        SqlRows rows = db.Query(select, {std::string_view(ticket.Player), std::string_view(ticket.Daily)});
        Daily outcome = Daily::Same;
        if (rows.empty()) {
            try {
                // The unique index on player and day lets only one such insert succeed, whichever
                // request comes first. The loser's error is turned into a retryable one, so the
                // next attempt takes the branch for an existing ticket.
                db.Query("INSERT INTO tickets (ticket, player, seed, daily, issued_ms, state) VALUES ($1, $2, $3, $4, $5, 'open')",
                         {std::string_view(ticket.Ticket), std::string_view(ticket.Player), int64_t{ticket.Seed},
                          std::string_view(ticket.Daily), nowMs});
            } catch (const SqlError& error) {
                // Another server gave the day's ticket first: the next attempt reads it.
                if (error.Unique) throw SqlError(error.what(), false, true);
                throw;
            }
            ticket.IssuedMs = nowMs;
            ticket.State = "open";
            outcome = Daily::Issued;
        } else {
            // Replaces the caller's ticket text and issue time, so the client receives the ticket
            // that is actually in the table.
            ticket = TicketOf(rows[0]);
            if (ticket.State == "used") {
                outcome = Daily::Used;
            } else if (nowMs >= ticket.IssuedMs + lifetimeMs) {
                // An unused ticket past its lifetime starts a new hour with the same text and
                // seed. Asking again thus never yields a different game for the day.
                db.Query("UPDATE tickets SET issued_ms = $1 WHERE ticket = $2", {nowMs, std::string_view(ticket.Ticket)});
                ticket.IssuedMs = nowMs;
            }
        }
        transaction.Commit();
        return outcome;
    });
}

std::optional<TicketRow> BoardStore::Ticket(const std::string& ticket) {
    return Retried([&](SqlConnection& db) -> std::optional<TicketRow> {
        const SqlRows rows = db.Query(std::string(TicketColumns) + "WHERE ticket = $1", {std::string_view(ticket)});
        if (rows.empty()) return std::nullopt;
        return TicketOf(rows[0]);
    });
}

std::optional<GameRow> BoardStore::Game(const std::string& id) {
    return Retried([&](SqlConnection& db) -> std::optional<GameRow> {
        const SqlRows rows = db.Query(std::string(GameColumns) + "WHERE g.id = $1", {std::string_view(id)});
        if (rows.empty()) return std::nullopt;
        return GameOf(rows[0]);
    });
}

std::optional<std::string> BoardStore::Record(const std::string& id) {
    return Retried([&](SqlConnection& db) { return db.QueryBytes("SELECT record FROM games WHERE id = $1", {std::string_view(id)}); });
}

// Uses the ticket, updates the ranking and stores the game in one transaction, so they all take
// effect or none does. answerMade is filled before the insert, because the row holds the answer;
// existing is filled only for Exists.
BoardStore::Added BoardStore::AddGame(const NewGame& game, const std::function<std::string(std::optional<int64_t>)>& answer,
                                      std::string& answerMade, std::optional<GameRow>& existing) {
    const Added added = Retried([&](SqlConnection& db) {
        SqlTransaction transaction(db);
        if (game.Ticket) {
            // Testing and changing the state in one statement lets only one of two simultaneous
            // games claim the ticket. No row returned means it was no longer open.
            const SqlRows used = db.Query(
                "UPDATE tickets SET state = 'used' WHERE ticket = $1 AND player = $2 AND state = 'open' RETURNING ticket",
                {std::string_view(*game.Ticket), std::string_view(game.PlayerKey)});
            if (used.empty()) return Added::TicketGone;
        }
        // Stays empty for a game without a board, which makes the rank in its answer null.
        std::optional<int64_t> place;
        if (game.Board) {
            const std::string_view board = *game.Board;
            // The game takes the player's place on the board when it comes before their best.
            db.Query(
                "INSERT INTO bests AS m (board, player, game, grade, level, time_frames, when_ms)"
                " VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (board, player) DO UPDATE SET"
                " game = excluded.game, grade = excluded.grade, level = excluded.level,"
                " time_frames = excluded.time_frames, when_ms = excluded.when_ms"
                " WHERE (excluded.grade > m.grade OR (excluded.grade = m.grade AND (excluded.level > m.level OR"
                " (excluded.level = m.level AND (excluded.time_frames < m.time_frames OR"
                " (excluded.time_frames = m.time_frames AND (excluded.when_ms < m.when_ms OR"
                " (excluded.when_ms = m.when_ms AND excluded.game < m.game))))))))",
                {board, std::string_view(game.PlayerKey), std::string_view(game.Id), game.Key.Grade, game.Key.Level,
                 game.Key.TimeFrames, game.Key.WhenMs});
            // Uses this transaction's own connection, so it sees the row just written. The
            // overload without a connection would lease another one and miss the uncommitted
            // change.
            place = PlaceOf(db, *game.Board, game.PlayerKey);
        }
        answerMade = answer(place);
        try {
            db.Query(
                "INSERT INTO games (id, player, board, ticket, record, result, answer, when_ms, when_text)"
                " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
                {std::string_view(game.Id), std::string_view(game.PlayerKey),
                 game.Board ? SqlValue(std::string_view(*game.Board)) : SqlValue(nullptr),
                 game.Ticket ? SqlValue(std::string_view(*game.Ticket)) : SqlValue(nullptr), SqlBytes{game.Record},
                 std::string_view(game.Result), std::string_view(answerMade), game.Key.WhenMs, std::string_view(game.When)});
        } catch (const SqlError& error) {
            if (!error.Unique) throw;
            // Leaves without Commit, so the ticket and the ranking changed above stay as they were
            // before this game.
            return Added::Exists;
        }
        transaction.Commit();
        return Added::Added;
    });
    // Read on a new lease after the transaction is over. It can still come back empty, which the
    // caller must handle.
    if (added == Added::Exists) existing = Game(game.Id);
    return added;
}

// Counts the players who come before this one and adds 1: three ahead gives place 4. The left join
// keeps the row of a leader with nobody ahead, and COUNT(o.game) skips its NULL, giving 0 and so
// place 1.
std::optional<int64_t> BoardStore::PlaceOf(SqlConnection& db, const std::string& board, const std::string& playerKey) {
    const SqlRows rows = db.Query(std::string("SELECT COUNT(o.game) FROM bests m LEFT JOIN bests o ON o.board = m.board AND ") +
                                      Before + " WHERE m.board = $1 AND m.player = $2 GROUP BY m.player",
                                  {std::string_view(board), std::string_view(playerKey)});
    // No row means the player has no ranked game on this board.
    if (rows.empty()) return std::nullopt;
    return Number(rows[0][0]) + 1;
}

std::optional<int64_t> BoardStore::PlaceOf(const std::string& board, const std::string& playerKey) {
    return Retried([&](SqlConnection& db) { return PlaceOf(db, board, playerKey); });
}

// bests has one row per player and board, so the count is the number of players. A board without a
// ranked game does not appear.
std::vector<std::pair<std::string, int64_t>> BoardStore::Boards() {
    return Retried([&](SqlConnection& db) {
        std::vector<std::pair<std::string, int64_t>> boards;
        for (const SqlRow& row : db.Query("SELECT board, COUNT(*) FROM bests GROUP BY board ORDER BY board")) {
            boards.emplace_back(Text(row[0]), Number(row[1]));
        }
        return boards;
    });
}

int64_t BoardStore::BoardTotal(const std::string& board) {
    return Retried([&](SqlConnection& db) {
        // COUNT without GROUP BY returns one row even for an empty board, so the first cell
        // exists.
        return Number(db.Query("SELECT COUNT(*) FROM bests WHERE board = $1", {std::string_view(board)})[0][0]);
    });
}

// The ORDER BY must match Before and the condition in AddGame, or the listed ranks would differ
// from those PlaceOf reports.
std::vector<BoardEntry> BoardStore::BoardEntries(const std::string& board, int64_t limit, int64_t offset) {
    return Retried([&](SqlConnection& db) {
        std::vector<BoardEntry> entries;
        const SqlRows rows = db.Query(
            "SELECT p.name, b.game, g.result, g.when_text FROM bests b JOIN players p ON p.name_key = b.player"
            " JOIN games g ON g.id = b.game WHERE b.board = $1"
            " ORDER BY b.grade DESC, b.level DESC, b.time_frames ASC, b.when_ms ASC, b.game ASC LIMIT $2 OFFSET $3",
            {std::string_view(board), limit, offset});
        // Raised before each use, so a page at offset 50 starts with rank 51. The game id as last
        // tie-breaker leaves no equal places, so counting rows is enough.
        int64_t rank = offset;
        for (const SqlRow& row : rows) entries.push_back(BoardEntry{++rank, Text(row[0]), Text(row[1]), Text(row[2]), Text(row[3])});
        return entries;
    });
}

// Newest first, with ranked and unranked games alike. The id settles equal times, so the order
// stays fixed from one page to the next.
std::vector<GameRow> BoardStore::PlayerGames(const std::string& playerKey, int64_t limit, int64_t offset) {
    return Retried([&](SqlConnection& db) {
        std::vector<GameRow> games;
        const SqlRows rows = db.Query(std::string(GameColumns) +
                                          "WHERE g.player = $1 ORDER BY g.when_ms DESC, g.id ASC LIMIT $2 OFFSET $3",
                                      {std::string_view(playerKey), limit, offset});
        for (const SqlRow& row : rows) games.push_back(GameOf(row));
        return games;
    });
}

}  // namespace zirk::board
