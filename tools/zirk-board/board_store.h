#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/zirk-board/sql_connection.h"

namespace zirk::board {

// The schema this program makes and reads. A database of a newer one is refused.
constexpr int SchemaVersion = 1;

struct SchemaError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct PlayerRow {
    std::string NameKey;  // the name folded to lower case: what makes two names the same
    std::string Name;     // as the player wrote it
};

struct TicketRow {
    std::string Ticket;
    std::string Player;   // NameKey
    uint32_t Seed = 0;
    std::string Daily;    // "YYYY-MM-DD", or "" for an ordinary ticket
    int64_t IssuedMs = 0;
    std::string State;    // "open", "used", "cancelled"
};

struct GameRow {
    std::string Id;
    std::string Player;       // the name as written
    std::string PlayerKey;
    std::optional<std::string> Board;
    std::string Result;       // the result's JSON
    std::string Answer;       // the first answer to its sending
    std::string When;
};

// A game's place among the bests: higher grade, then higher level, then shorter time, then
// the earlier game (and the lower id, so that no two places are equal).
struct RankKey {
    int64_t Grade = 0;
    int64_t Level = 0;
    int64_t TimeFrames = 0;
    int64_t WhenMs = 0;
};

struct NewGame {
    std::string Id;
    std::string PlayerKey;
    std::optional<std::string> Board;
    std::optional<std::string> Ticket;
    std::string_view Record;
    std::string Result;
    RankKey Key;
    std::string When;
};

struct BoardEntry {
    int64_t Rank = 0;
    std::string Player;
    std::string Id;
    std::string Result;
    std::string When;
};

// The board's data in SQLite or PostgreSQL, the same tables in both. Every method is one
// transaction; a method that writes returns only once its transaction is committed.
class BoardStore {
public:
    // Opens the database and makes its tables, or brings them up to SchemaVersion. Throws
    // SqlError or SchemaError with one line.
    explicit BoardStore(const std::string& url);

    const std::string& DailySecret() const { return dailySecret_; }

    bool AddPlayer(const PlayerRow& player, const std::string& keyHash, int64_t nowMs);  // false: the name is taken
    std::optional<PlayerRow> PlayerByKeyHash(const std::string& keyHash);
    std::optional<PlayerRow> PlayerByNameKey(const std::string& nameKey);

    // A new ordinary ticket, which cancels the player's open one.
    void AddTicket(const TicketRow& ticket);
    enum class Daily { Issued, Same, Used };
    // The player's ticket of the day: a new one (fresh), the same while it is unused (an
    // expired one is issued again from now), or Used. ticket holds the one to give.
    Daily DailyTicket(TicketRow& ticket, int64_t nowMs, int64_t lifetimeMs);
    std::optional<TicketRow> Ticket(const std::string& ticket);

    std::optional<GameRow> Game(const std::string& id);
    std::optional<std::string> Record(const std::string& id);

    enum class Added { Added, Exists, TicketGone };
    // Keeps the game, uses its ticket and ranks it on its board, in one transaction; the
    // answer is made from the sender's place (nullopt for no board) and kept with it.
    // Exists: a game of these bytes is there already (existing holds it).
    Added AddGame(const NewGame& game, const std::function<std::string(std::optional<int64_t>)>& answer,
                  std::string& answerMade, std::optional<GameRow>& existing);

    // The player's place on the board, by their best game on it; nullopt when none.
    std::optional<int64_t> PlaceOf(const std::string& board, const std::string& playerKey);
    std::vector<std::pair<std::string, int64_t>> Boards();
    int64_t BoardTotal(const std::string& board);
    std::vector<BoardEntry> BoardEntries(const std::string& board, int64_t limit, int64_t offset);
    std::vector<GameRow> PlayerGames(const std::string& playerKey, int64_t limit, int64_t offset);

private:
    void BringUpSchema();
    std::optional<int64_t> PlaceOf(SqlConnection& connection, const std::string& board, const std::string& playerKey);
    template <class Work>
    auto Retried(Work work);

    SqlPool pool_;
    std::string dailySecret_;
};

}  // namespace zirk::board
