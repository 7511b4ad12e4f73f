/*
 * Runs posted functions on a fixed set of threads, which take them from one queue in the order
 * posted. The mutex guards the queue and the stop flag, and is released while a function runs.
 */
#include "tools/zirk-board/thread_pool.h"

namespace zirk::board {

ThreadPool::ThreadPool(size_t threads) {
    for (size_t i = 0; i < threads; ++i) {
        threads_.emplace_back([this] {
            while (true) {
                std::function<void()> work;
                {
                    std::unique_lock lock(mutex_);
                    ready_.wait(lock, [this] { return stopping_ || !work_.empty(); });
                    // An empty queue after the wait means stopping_ is set, so a thread leaves
                    // only once the queued work is taken.
                    if (work_.empty()) return;
                    work = std::move(work_.front());
                    work_.pop_front();
                }
                work();
            }
        });
    }
}

void ThreadPool::Post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
    }
    ready_.notify_one();
}

void ThreadPool::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
    threads_.clear();
}

}  // namespace zirk::board
