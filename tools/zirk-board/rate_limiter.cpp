#include "tools/zirk-board/rate_limiter.h"

namespace zirk::board {

bool RateLimiter::Allow(const std::string& key, int64_t nowMs, int& retryAfterSeconds) {
    std::lock_guard lock(mutex_);
    // Keys gone quiet for a minute are forgotten, so that the table stays as small as the
    // minute's keys.
    if (nowMs - lastSweepMs_ > WindowMs) {
        for (auto it = recent_.begin(); it != recent_.end();) {
            it = it->second.empty() || nowMs - it->second.back() >= WindowMs ? recent_.erase(it) : std::next(it);
        }
        lastSweepMs_ = nowMs;
    }
    std::deque<int64_t>& times = recent_[key];
    while (!times.empty() && nowMs - times.front() >= WindowMs) times.pop_front();
    if (times.size() >= perMinute_) {
        const int64_t waitMs = times.front() + WindowMs - nowMs;
        retryAfterSeconds = static_cast<int>((waitMs + 999) / 1000);
        if (retryAfterSeconds < 1) retryAfterSeconds = 1;
        return false;
    }
    times.push_back(nowMs);
    return true;
}

}  // namespace zirk::board
