#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace zirk::board {

// The games being played again: at most `workers` worker processes at once, each a fresh
// zirk-board --verify-worker (the core is one global game per process, and a process of
// its own keeps a hostile record from harming the server), and at most `queueCapacity`
// games waiting for one. A worker that has not answered within the wall-clock limit is
// killed.
class VerifierPool {
public:
    enum class Outcome {
        Played,      // json holds the worker's line
        Busy,        // the queue is full: 503
        BadRecord,   // not a key script: 400, problem says why
        Refused,     // over the limits (frames, time, memory): 422, problem says which
        Failed,      // the worker could not be run: 500
    };

    // The wall-clock time a record may take, start of its worker to its answer.
    static constexpr int LimitMilliseconds = 10000;

    VerifierPool(std::string workerProgram, size_t workers, size_t queueCapacity);

    // Blocks until the record is played (or refused).
    Outcome Verify(std::string_view record, std::string& json, std::string& problem);

private:
    Outcome RunWorker(std::string_view record, std::string& json, std::string& problem);

    const std::string program_;
    const size_t workers_;
    const size_t queueCapacity_;
    std::mutex mutex_;
    std::condition_variable freed_;
    size_t running_ = 0;
    size_t waiting_ = 0;
};

}  // namespace zirk::board
