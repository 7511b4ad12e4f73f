#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zirk::board {

// The most frames a board plays again: an hour of the game.
constexpr uint32_t MaxVerifiedFrames = 216000;
// The largest record a board takes (the HTTP body).
constexpr size_t MaxRecordBytes = 524288;

// How a worker process ends.
enum WorkerStatus : int {
    WorkerPlayed = 0,       // standard output holds the result
    WorkerBadRecord = 2,    // not a key script or a damaged seed line: the line says why
    WorkerOverLimits = 3,   // more frames than a board plays
    WorkerFault = 4,        // the worker itself failed
};

// The worker process's whole work (zirk-board --verify-worker): limits its own CPU time and
// memory, reads one record from standard input, plays it through the core and writes one
// line of JSON, {"result": RESULT, "order": {"grade", "level", "time_frames"}}, where
// RESULT is the values of the game's own results line for it. Returns the exit status.
int RunVerifyWorker();

// The same play in this process, for the worker and the tests: true with the JSON line in
// out, else false with the status and one line in problem. Resets every game global.
bool PlayRecordToResult(std::string_view record, std::string& out, int& status, std::string& problem);

}  // namespace zirk::board
