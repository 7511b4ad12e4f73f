/*
 * Plays one record through the game core and reports the result as a line of JSON. RunVerifyWorker
 * is the process's body: it limits itself, reads standard input to its end, calls
 * PlayRecordToResult and turns the answer into output and an exit status. PlayRecordToResult
 * checks the record, runs the game on a headless host and formats the game's own results line,
 * which ResultOfLine then takes apart into fields. The core keeps its state in globals, so two
 * plays must not overlap in one process.
 */
#include "tools/zirk-board/verify_worker.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <nlohmann/json.hpp>

#include "state/clock.h"
#include "state/game_records.h"
#include "host/main_loop.h"
#include "platform/headless/headless_host.h"
#include "results/game_result.h"
#include "tools/zirk-board/record_identity.h"

namespace zirk::board {
namespace {

// A worker's own limits, set before it reads a byte of the record: a game of the longest
// kind plays in well under a second, so ten seconds of processor time and this much memory
// are far beyond any honest record.
constexpr rlim_t WorkerCpuSeconds = 11;
constexpr rlim_t WorkerMemoryBytes = rlim_t{512} << 20;
constexpr rlim_t WorkerOpenFiles = 16;

// The name FormatResultLine writes in a kept game's line; a played record has none of its own.
constexpr std::string_view PlayedFileName = "00000000-000000-000.keys";

// Finds " key=" and returns the text up to the next space: "level" in "x level=12 score=300" gives
// "12". The leading space keeps a key from matching the tail of a longer one, but also means a
// field at the very start of the line is not found. A missing key gives an empty view; otherwise
// the view points into line.
std::string_view FieldOf(std::string_view line, std::string_view key) {
    const std::string pattern = " " + std::string(key) + "=";
    const size_t at = line.find(pattern);
    if (at == std::string_view::npos) return {};
    const size_t start = at + pattern.size();
    const size_t end = line.find(' ', start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Expects digits only and checks nothing: "120" goes 1, 12, 120, and an empty text gives 0.
uint64_t Decimal(std::string_view text) {
    uint64_t value = 0;
    for (const char c : text) value = value * 10 + static_cast<uint64_t>(c - '0');
    return value;
}

// The values of the game's own results line, field by field, so that the board's answer is
// the line's text and never a second writing of the same rules.
nlohmann::ordered_json ResultOfLine(std::string_view line) {
    nlohmann::ordered_json result;
    result["end"] = std::string(FieldOf(line, "end"));
    result["grade"] = std::string(FieldOf(line, "grade"));
    result["level"] = Decimal(FieldOf(line, "level"));
    result["score"] = Decimal(FieldOf(line, "score"));
    result["time"] = std::string(FieldOf(line, "time"));
    result["frames"] = Decimal(FieldOf(line, "frames"));
    result["seed"] = Decimal(FieldOf(line, "seed"));
    std::string setting(FieldOf(line, "setting"));
    // A lone "-" becomes an empty setting. Underscores become spaces, which the line itself cannot
    // hold inside a field because a space ends it.
    if (setting == "-") setting.clear();
    for (char& c : setting) c = c == '_' ? ' ' : c;
    result["setting"] = setting;
    nlohmann::ordered_json medals = nlohmann::ordered_json::array();
    // Each character is one medal's digit, so "102" becomes [1,0,2].
    for (const char c : FieldOf(line, "medals")) medals.push_back(c - '0');
    result["medals"] = medals;
    nlohmann::ordered_json sections = nlohmann::ordered_json::array();
    std::string_view rest = FieldOf(line, "sections");
    // Splits at the commas and keeps the places: "a,-,b" becomes ["a",null,"b"]. The last piece
    // has no comma after it and ends the loop.
    while (true) {
        const size_t comma = rest.find(',');
        const std::string_view time = rest.substr(0, comma);
        sections.push_back(time == "-" ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(std::string(time)));
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    result["sections"] = sections;
    return result;
}

// AddressSanitizer reserves terabytes of address space for its shadow: a build with it
// keeps the other limits only.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool LimitAddressSpace = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool LimitAddressSpace = false;
#else
constexpr bool LimitAddressSpace = true;
#endif
#else
constexpr bool LimitAddressSpace = true;
#endif

void LimitThisProcess() {
    // The soft limit of 11 s brings SIGXCPU and the hard limit of 12 s brings SIGKILL;
    // VerifierPool reads both as a refused record.
    const rlimit cpu{WorkerCpuSeconds, WorkerCpuSeconds + 1};
    const rlimit memory{WorkerMemoryBytes, WorkerMemoryBytes};
    const rlimit files{WorkerOpenFiles, WorkerOpenFiles};
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CPU, &cpu);
    if (LimitAddressSpace) setrlimit(RLIMIT_AS, &memory);
    setrlimit(RLIMIT_NOFILE, &files);
    setrlimit(RLIMIT_CORE, &noCore);
    // No regular file may grow at all. Pipes are not under this limit, so the answer still gets
    // out.
    setrlimit(RLIMIT_FSIZE, &noCore);
}

}  // namespace

bool PlayRecordToResult(std::string_view record, std::string& out, int& status, std::string& problem) {
    RecordIdentity identity;
    if (!ReadRecordIdentity(record, identity, problem)) {
        status = WorkerBadRecord;
        return false;
    }
    // Tested before anything is played, and it also makes the narrowing to 32 bits below lossless.
    if (identity.Script.FrameCount > MaxVerifiedFrames) {
        status = WorkerOverLimits;
        problem = "the record has " + std::to_string(identity.Script.FrameCount) + " frames, more than the " +
                  std::to_string(MaxVerifiedFrames) + " a board plays";
        return false;
    }
    const uint32_t frames = static_cast<uint32_t>(identity.Script.FrameCount);
    const GameIdentity game = identity.Game;
    // Clears what an earlier play in the same process may have left, which would otherwise change
    // this one.
    ResetGameGlobals();
    HeadlessHost host(game.Seed, std::move(identity.Script.Runs));
    host.SetPractice(game.Practice);
    // A script without frames is still run with a limit of one.
    const GameEnd end = RunGame(host, frames == 0 ? 1 : frames);
    // A stopped game is passed on as ended by escape only when the record's last frame holds that
    // key.
    GameResult result = ResultOfPlayer(
        Players[0], EndingOf(Players[0], end == GameEnd::GameOver, end == GameEnd::Stopped && identity.LastFrameEscape),
        game, FrameCounter);
    result.File = PlayedFileName;
    const std::string line = FormatResultLine(result);
    // The result and its line are already taken from the globals, so they can be cleared for the
    // next play.
    ResetGameGlobals();

    nlohmann::ordered_json answer;
    answer["result"] = ResultOfLine(line);
    answer["order"] = {{"grade", result.Grade}, {"level", result.Level}, {"time_frames", ClockFrames(result.Clock)}};
    // The indent of -1 keeps the JSON on one line, which VerifierPool relies on when it cuts at
    // the first newline. Invalid UTF-8 is replaced, where the default would throw.
    out = answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    status = WorkerPlayed;
    return true;
}

int RunVerifyWorker() {
    LimitThisProcess();
    try {
        std::string record;
        char buffer[65536];
        // A record of exactly MaxRecordBytes is accepted, so the loop reads on at that size to see
        // whether more follows. It stops at the first read that goes over, at most one buffer past
        // the limit.
        while (record.size() <= MaxRecordBytes) {
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                std::fprintf(stderr, "cannot read the record: %s\n", std::strerror(errno));
                return WorkerFault;
            }
            if (got == 0) break;
            record.append(buffer, static_cast<size_t>(got));
        }
        if (record.size() > MaxRecordBytes) {
            std::fputs("the record is larger than 524288 bytes\n", stderr);
            return WorkerOverLimits;
        }
        std::string out, problem;
        int status = WorkerFault;
        if (!PlayRecordToResult(record, out, status, problem)) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return status;
        }
        out += '\n';
        // Output is buffered, so a failed write may show only at the flush.
        if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) return WorkerFault;
        return WorkerPlayed;
    } catch (const std::bad_alloc&) {
        // Reached when an allocation fails, as it does at the address space limit. This handler
        // has to stand before the one for std::exception, the base of std::bad_alloc.
        std::fputs("the record needs more memory than a board gives it\n", stderr);
        return WorkerOverLimits;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return WorkerFault;
    }
}

}  // namespace zirk::board
