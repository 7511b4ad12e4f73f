// A board's games against the game's own results: ranked from a ticket, read back, the
// rules' refusals.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/store/replayed_result.h"
#include "results/game_result.h"
#include "tests/tools/zirk-board/board_fixture.h"
#include "tests/tools/zirk-board/board_records.h"
#include "tools/zirk-board/secrets.h"

namespace zirk::testing {
namespace {

// A field of a results line ("grade=9" gives "9").
std::string FieldOf(const std::string& line, const std::string& key) {
    // The leading space keeps a key from matching the tail of a longer one. It also means that a
    // field at the very start of the line is not found.
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return "";
    const size_t start = at + key.size() + 2;
    // For the last field no space follows; the length is then huge and substr stops at the end of
    // the line.
    return line.substr(start, line.find(' ', start) - start);
}

// What the report writes after a label ("Grade:\t\t 9" gives "9").
std::string ReportValue(const std::string& report, const std::string& label) {
    const size_t at = report.find(label + ":");
    if (at == std::string::npos) return "";
    // The number of tabs and spaces after the colon does not matter: all are skipped, and the
    // value runs to the end of its line.
    size_t start = report.find_first_not_of("\t ", at + label.size() + 1);
    return report.substr(start, report.find('\n', start) - start);
}

// Waits until a record of this many frames may be sent after its ticket: a game takes its
// frames' time to play.
void WaitOutThePlay(uint32_t frames, std::chrono::steady_clock::time_point ticketed) {
    // At 60 frames a second, 3000 frames last 50000 ms, so the sleep ends 48300 ms after the
    // ticket. Time already spent since then counts, because the target is a point in time and not
    // a duration.
    std::this_thread::sleep_until(ticketed + std::chrono::milliseconds(frames * 1000 / 60 - 2000 + 300));
}

// Replays the record to learn how many frames the game really ran, which can be fewer than the
// record holds. A record that cannot be replayed gives 0.
uint32_t FramesOf(const std::string& record) {
    GameResult result;
    std::string error;
    return ReplayedResult(record, "", result, error) ? result.Frames : 0;
}

// Follows two games from ticket to ranking and compares the board's answer with two other sources:
// the replay linked into this test and the zirk-sim program. The later steps build on the earlier
// ones, so the order of the submissions matters.
TEST_P(BoardTest, RanksARecordOfItsTicketsSeedExactlyAsTheGamePlaysIt) {
    const std::string ana = Join("Ana"), bo = Join("Bo");
    const Json anaTicket = Ticket(ana), boTicket = Ticket(bo);
    // Taken after both tickets were issued, so a wait counted from here is long enough for either
    // of them.
    const auto ticketed = std::chrono::steady_clock::now();
    // Ana presses random keys; Bo presses nothing. Both top out.
    const std::string anaRecord = RandomRecord(anaTicket["seed"], 3000);
    const std::string boRecord = QuietRecord(boTicket["seed"], 5000);
    // The 5000-frame record serves only to measure the game. The one sent is made again from the
    // same seed with just the frames played before the top-out.
    const std::string boPlayed = QuietRecord(boTicket["seed"], FramesOf(boRecord));
    WaitOutThePlay(std::max(FramesOf(anaRecord), FramesOf(boPlayed)), ticketed);

    // Ana must be sent first: her rank of 1 further down relies on the board still being empty.
    const HttpAnswer anaAnswer = Submit(ana, anaRecord, anaTicket["ticket"]);
    ASSERT_EQ(anaAnswer.Status, 201) << anaAnswer.Body;
    const HttpAnswer boAnswer = Submit(bo, boPlayed, boTicket["ticket"]);
    ASSERT_EQ(boAnswer.Status, 201) << boAnswer.Body;
    const Json answer = Parsed(anaAnswer);
    // The id is the SHA-256 of the record's bytes, so equal records have equal ids whoever sends
    // them.
    EXPECT_EQ(answer["id"], board::Sha256Hex(anaRecord));
    EXPECT_EQ(answer["player"], "Ana");
    EXPECT_EQ(answer["board"], "main");

    // The result is the game's own results line for the record...
    GameResult kept;
    std::string error;
    ASSERT_TRUE(ReplayedResult(anaRecord, "20270105-000000-000.keys", kept, error)) << error;
    const std::string line = FormatResultLine(kept);
    const Json& result = answer["result"];
    // End, grade and time are compared as the text of the results line, while level, score and
    // frames are compared as numbers.
    EXPECT_EQ(result["end"], FieldOf(line, "end"));
    EXPECT_EQ(result["grade"], FieldOf(line, "grade"));
    EXPECT_EQ(result["time"], FieldOf(line, "time"));
    EXPECT_EQ(result["level"].get<int>(), kept.Level);
    EXPECT_EQ(result["score"].get<uint32_t>(), kept.Score);
    EXPECT_EQ(result["frames"].get<uint32_t>(), kept.Frames);
    EXPECT_EQ(result["seed"], anaTicket["seed"]);
    EXPECT_EQ(result["setting"], "");
    // The lists are put back into the line's form: medals 1, 0, 2 become "102", and sections "a",
    // null, "b" become "a,-,b".
    std::string medals, sections;
    for (const Json& medal : result["medals"]) medals += std::to_string(medal.get<int>());
    for (const Json& section : result["sections"]) {
        if (!sections.empty()) sections += ',';
        sections += section.is_null() ? "-" : section.get<std::string>();
    }
    EXPECT_EQ(medals, FieldOf(line, "medals"));
    EXPECT_EQ(sections, FieldOf(line, "sections"));

    // ... and what zirk-sim plays it to: level, score and frames of its state, grade and time
    // of its report.
    const std::string path = folder_ + "/ana.keys";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before zirk-sim opens it.
    std::ofstream(path, std::ios::binary) << anaRecord;
    std::string out, err;
    // ZIRK_SIM must hold the program's path, as a std::string cannot be made from a null pointer.
    ASSERT_EQ(RunProgram({std::getenv("ZIRK_SIM"), path, "--dump", "state,report"}, out, err), 0) << err;
    // The output's first line is the state as JSON; all that follows is the report's text.
    const Json state = Json::parse(out.substr(0, out.find('\n')));
    const std::string report = out.substr(out.find('\n') + 1);
    EXPECT_EQ(state["ended"], "gameover") << "the game of random keys is a top-out";
    EXPECT_EQ(result["level"], state["player"]["Level"]);
    EXPECT_EQ(result["score"], state["player"]["Score"]);
    EXPECT_EQ(result["frames"], state["frames"]);
    EXPECT_EQ(result["grade"], ReportValue(report, "Grade"));
    EXPECT_EQ(result["time"], ReportValue(report, "Time"));

    // The record's bytes come back exactly; the board ranks both by grade, level and time.
    const HttpAnswer record = Send(Port(), "GET", "/api/games/" + answer["id"].get<std::string>() + "/record");
    EXPECT_EQ(record.Status, 200);
    EXPECT_EQ(record.Body, anaRecord);
    const Json main = Parsed(Send(Port(), "GET", "/api/boards/main"));
    ASSERT_EQ(main["total"], 2) << main.dump();
    const Json& first = main["entries"][0];
    const Json& second = main["entries"][1];
    const Json boResult = Parsed(boAnswer)["result"];
    // The seeds come from the board, so the winner differs from run to run and has to be worked
    // out here. The higher level leads; at equal levels the time that sorts first as text does.
    const bool anaFirst = result["level"] > boResult["level"] ||
                          (result["level"] == boResult["level"] && result["time"].get<std::string>() < boResult["time"].get<std::string>());
    EXPECT_EQ(first["player"], anaFirst ? "Ana" : "Bo");
    EXPECT_EQ(first["rank"], 1);
    EXPECT_EQ(second["rank"], 2);
    // Each answer's rank is the sender's place after that game: Ana's came to an empty board.
    EXPECT_EQ(answer["rank"], 1);
    // Bo arrives second, so he is placed against Ana's game: 2 if hers is better, otherwise 1.
    EXPECT_EQ(Parsed(boAnswer)["rank"], anaFirst ? 2 : 1);
    const Json& anaEntry = anaFirst ? first : second;
    EXPECT_EQ(anaEntry["id"], answer["id"]);
    EXPECT_EQ(anaEntry["grade"], result["grade"]);
    EXPECT_EQ(anaEntry["level"], result["level"]);
    EXPECT_EQ(anaEntry["time"], result["time"]);
    EXPECT_EQ(anaEntry["score"], result["score"]);

    // The same bytes again: 200 and the first answer, the new ticket left unused.
    const Json another = Ticket(ana);
    const HttpAnswer again = Submit(ana, anaRecord, another["ticket"]);
    EXPECT_EQ(again.Status, 200);
    EXPECT_EQ(again.Body, anaAnswer.Body);
    // Sent without a ticket, so the conflict can come only from the bytes already being Ana's.
    ExpectError(Submit(bo, anaRecord), 409, "the same bytes from another player");
    // A worse game later: the rank is still the place of Ana's best.
    const Json third = Ticket(ana);
    // A hundred quiet frames are under two seconds of play, so this one is sent without waiting.
    const HttpAnswer worse = Submit(ana, QuietRecord(third["seed"], 100), third["ticket"]);
    ASSERT_EQ(worse.Status, 201) << worse.Body;
    EXPECT_EQ(Parsed(worse)["rank"], anaFirst ? 1 : 2);
    // The total stays at 2 after Ana's second ranked game, since a board lists a player once, with
    // the best game.
    EXPECT_EQ(Parsed(Send(Port(), "GET", "/api/boards/main"))["total"], 2);

    const Json game = Parsed(Send(Port(), "GET", "/api/games/" + answer["id"].get<std::string>()));
    EXPECT_EQ(game["player"], "Ana");
    EXPECT_EQ(game["board"], "main");
    EXPECT_EQ(game["result"], result);
    EXPECT_FALSE(game["when"].get<std::string>().empty());
    // The lookup uses "ana" and finds "Ana": case does not matter in the path, and the answer
    // keeps the name as it was joined.
    const Json player = Parsed(Send(Port(), "GET", "/api/players/ana"));
    EXPECT_EQ(player["name"], "Ana");
    // Her first game and the worse one; sending the same bytes again added none.
    EXPECT_EQ(player["games"].size(), 2u);
}

TEST_P(BoardTest, RefusesWhatTheRulesRefuseWithTheirStatusAndOneLine) {
    const std::string ana = Join("Ana"), bo = Join("Bo");
    // This ticket is spent by an accepted game before the next is asked for, giving the cases
    // below one used and one open ticket.
    const Json used = Ticket(ana);
    ASSERT_EQ(Submit(ana, QuietRecord(used["seed"], 100), used["ticket"]).Status, 201);
    const Json open = Ticket(ana);
    const uint32_t seed = open["seed"];
    const std::string ticket = open["ticket"];
    const Json bosTicket = Ticket(bo);
    // A valid one-frame record padded to 614400 bytes, so that its size is what gets it refused.
    std::string big = QuietRecord(1, 1);
    big.resize(600 * 1024, '#');

    // The initializers run in order, so every request is sent before the first answer is checked.
    // The used ticket is tried with 61 frames, not the 100 accepted before, as the same bytes
    // would count as a repeat. 600 frames are ten seconds of play sent at once, and 216001 is one
    // more than an hour holds at 60 a second. The damaged records carry no ticket, which leaves
    // their form as the reason.
    const struct {
        const char* name;
        HttpAnswer answer;
        int status;
    } cases[] = {
        {"no key", Submit("", QuietRecord(seed, 60), ticket), 401},
        {"an unknown key", Submit(std::string(64, 'a'), QuietRecord(seed, 60), ticket), 401},
        {"a ticket used", Submit(ana, QuietRecord(used["seed"], 61), used["ticket"]), 409},
        {"another seed than the ticket's", Submit(ana, QuietRecord(seed + 1, 60), ticket), 409},
        {"another player's ticket", Submit(ana, QuietRecord(bosTicket["seed"], 60), bosTicket["ticket"]), 409},
        {"no such ticket", Submit(ana, QuietRecord(seed, 60), std::string(64, '0')), 409},
        {"a game played in step mode", Submit(ana, "# seed " + std::to_string(seed) + ", stepped\n00*60\n", ticket), 409},
        {"faster than it could be played", Submit(ana, QuietRecord(seed, 600), ticket), 422},
        {"over an hour of frames", Submit(ana, QuietRecord(seed, 216001), ticket), 422},
        {"a damaged record", Submit(ana, "# seed 5\n00 zz\n"), 400},
        {"a damaged seed line", Submit(ana, "# seed abc\n00*10\n"), 400},
        {"no seed line", Submit(ana, "00*10\n"), 400},
        {"a body of 600 KiB", Submit(ana, big), 413},
    };
    for (const auto& c : cases) ExpectError(c.answer, c.status, c.name);

    // The damaged record's reason is the one zirk-sim gives.
    const std::string path = folder_ + "/damaged.keys";
    std::ofstream(path, std::ios::binary) << "# seed 5\n00 zz\n";
    std::string out, err;
    // zirk-sim ends with 2 for a record it cannot read.
    EXPECT_EQ(RunProgram({std::getenv("ZIRK_SIM"), path}, out, err), 2);
    const std::string reason = Parsed(Submit(ana, "# seed 5\n00 zz\n"))["error"];
    // The board's reason only has to appear within the program's error output, which may say more
    // around it.
    EXPECT_NE(err.find(reason), std::string::npos) << err << " / " << reason;

    // The open ticket still serves after all of them; a newer one cancels it.
    const Json newer = Ticket(ana);
    ExpectError(Submit(ana, QuietRecord(seed, 62), ticket), 409, "a ticket a newer one cancelled");
    // The refused game before this one was sent with the old ticket, so the newer one is still
    // unused.
    EXPECT_EQ(Submit(ana, QuietRecord(newer["seed"], 60), newer["ticket"]).Status, 201);
}

// The headers announce 614400 bytes, which is 600 * 1024, and none follow. A board that read the
// body before judging its size would wait for it instead of answering 413.
TEST_P(BoardTest, ASixHundredKibibyteBodyIsRefusedBeforeItIsSent) {
    const std::string key = Join("Ana");
    // Only the headers go: the answer comes without the body.
    const HttpAnswer answer = SendRaw(Port(),
                                      "POST /api/games HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + key +
                                          "\r\nContent-Type: text/plain\r\nContent-Length: 614400\r\n\r\n",
                                      5000);
    ExpectError(answer, 413, "600 KiB announced");
}

TEST_P(BoardTest, DailyTicketIsTheSameSeedForEveryoneAndOneGameADay) {
    const std::string ana = Join("Ana"), bo = Join("Bo");
    // Ana asks twice before playing, which must not make a second ticket; Bo shares her seed but
    // gets a ticket of his own.
    const Json first = Ticket(ana, true), again = Ticket(ana, true), bos = Ticket(bo, true);
    EXPECT_EQ(first["ticket"], again["ticket"]) << "asked again, the same unused ticket";
    EXPECT_EQ(first["seed"], bos["seed"]);
    EXPECT_NE(first["ticket"], bos["ticket"]);
    const std::string day = first["daily"];
    ASSERT_EQ(day.size(), 10u);
    // Seed and ticket are both right here, so the practice setting alone causes the refusal.
    ExpectError(Submit(bo, QuietRecord(bos["seed"], 60, ", practice visible"), bos["ticket"]), 409, "a practice game of the day");
    const HttpAnswer answer = Submit(ana, QuietRecord(first["seed"], 60), first["ticket"]);
    ASSERT_EQ(answer.Status, 201) << answer.Body;
    EXPECT_EQ(Parsed(answer)["board"], "daily-" + day);
    // Before the game, the same request gave the old ticket back; now it is refused. It goes
    // through Send because Ticket expects a 201.
    ExpectError(Send(Port(), "POST", "/api/tickets?daily=1", "", ana), 409, "the day's ticket once it is used");
    EXPECT_EQ(Parsed(Send(Port(), "GET", "/api/boards/daily-" + day))["entries"][0]["player"], "Ana");
}

TEST_P(BoardTest, PracticeGamesRankOnTheBoardOfTheirSettings) {
    const std::string ana = Join("Ana");
    // The third record names the start level before "visible", yet board and setting put "visible"
    // first: the wording is brought into one fixed order.
    const struct {
        const char* rest;
        const char* board;
        const char* setting;
    } cases[] = {
        {", practice visible", "practice-visible", "practice visible"},
        {", practice from 500", "practice-from-500", "practice from 500"},
        {", practice from 500 visible", "practice-visible-from-500", "practice visible from 500"},
    };
    for (const auto& c : cases) {
        const Json ticket = Ticket(ana);
        const HttpAnswer answer = Submit(ana, QuietRecord(ticket["seed"], 100, c.rest), ticket["ticket"]);
        ASSERT_EQ(answer.Status, 201) << c.rest << ": " << answer.Body;
        EXPECT_EQ(Parsed(answer)["board"], c.board);
        EXPECT_EQ(Parsed(answer)["result"]["setting"], c.setting);
        // Each setting has a board of its own that was empty until now, so every one of these
        // games is first.
        EXPECT_EQ(Parsed(answer)["rank"], 1);
    }
    const Json boards = Parsed(Send(Port(), "GET", "/api/boards"));
    EXPECT_EQ(boards["boards"][0]["board"], "main") << boards.dump();
    // The three practice boards and main, which is listed first although this test has ranked no
    // game on it.
    EXPECT_EQ(boards["boards"].size(), 4u) << boards.dump();
    // Unranked, without a ticket: kept, on no board.
    const HttpAnswer unranked = Submit(ana, QuietRecord(77, 30));
    ASSERT_EQ(unranked.Status, 201);
    EXPECT_TRUE(Parsed(unranked)["board"].is_null());
    EXPECT_TRUE(Parsed(unranked)["rank"].is_null());
}

}  // namespace
}  // namespace zirk::testing
