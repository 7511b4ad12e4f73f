#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace zirk::board {

// What one key may do in a minute: more is refused with 429 until the oldest of them is a
// minute old. Kept per server process.
class RateLimiter {
public:
    explicit RateLimiter(size_t perMinute) : perMinute_(perMinute) {}
    // True when the key may; otherwise false with the seconds to wait.
    bool Allow(const std::string& key, int64_t nowMs, int& retryAfterSeconds);

private:
    static constexpr int64_t WindowMs = 60000;
    const size_t perMinute_;
    std::mutex mutex_;
    std::map<std::string, std::deque<int64_t>> recent_;
    int64_t lastSweepMs_ = 0;
};

constexpr size_t GamesPerMinute = 60;
constexpr size_t TicketsPerMinute = 20;

}  // namespace zirk::board
