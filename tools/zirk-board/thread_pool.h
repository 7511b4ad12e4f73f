#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zirk::board {

// Threads that run the requests' work (the database, waiting for a verifier), so that the
// threads serving the sockets never wait on either.
class ThreadPool {
public:
    explicit ThreadPool(size_t threads);
    ~ThreadPool() { Stop(); }
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void Post(std::function<void()> work);
    // Runs what was posted to its end, then joins the threads.
    void Stop();

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> work_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace zirk::board
