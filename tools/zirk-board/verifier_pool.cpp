/*
 * Has each record played by a child process and turns the way that process ends into an Outcome.
 * Verify first takes one of the limited places, waiting or answering Busy when none is free, and
 * then RunWorker does the work on the caller's own thread. RunWorker starts the program with three
 * pipes, feeds it the record while it collects both output streams, and reaps it. The mutex guards
 * only the two counters, so workers run side by side.
 */
#include "tools/zirk-board/verifier_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "tools/zirk-board/verify_worker.h"

extern char** environ;

namespace zirk::board {
namespace {

constexpr size_t MaxWorkerOutputBytes = 64 * 1024;

struct Pipe {
    int Read = -1;
    int Write = -1;
    bool Open() {
        int ends[2];
        // Close-on-exec keeps these ends out of other programs the server starts. A stray copy of
        // a write end would hold back the end of file its reader waits for.
        if (pipe2(ends, O_CLOEXEC) != 0) return false;
        Read = ends[0];
        Write = ends[1];
        return true;
    }
    static void Close(int& fd) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    ~Pipe() {
        Close(Read);
        Close(Write);
    }
};

std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    if (line.size() > 300) line.resize(300);
    return line;
}

}  // namespace

VerifierPool::VerifierPool(std::string workerProgram, size_t workers, size_t queueCapacity)
    : program_(std::move(workerProgram)), workers_(workers == 0 ? 1 : workers), queueCapacity_(queueCapacity) {}

VerifierPool::Outcome VerifierPool::Verify(std::string_view record, std::string& json, std::string& problem) {
    {
        std::unique_lock lock(mutex_);
        if (running_ >= workers_) {
            // With 2 workers and a queue of 3, a sixth call at the same time is turned away at
            // once.
            if (waiting_ >= queueCapacity_) return Outcome::Busy;
            ++waiting_;
            // A new caller may take the freed place before a waiter wakes, so the count is tested
            // again on each wake.
            freed_.wait(lock, [&] { return running_ < workers_; });
            --waiting_;
        }
        ++running_;
    }
    const Outcome outcome = RunWorker(record, json, problem);
    {
        std::lock_guard lock(mutex_);
        --running_;
    }
    freed_.notify_one();
    return outcome;
}

VerifierPool::Outcome VerifierPool::RunWorker(std::string_view record, std::string& json, std::string& problem) {
    Pipe input, output, errors;
    if (!input.Open() || !output.Open() || !errors.Open()) {
        problem = std::string("cannot make a worker's pipes: ") + std::strerror(errno);
        return Outcome::Failed;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not carry the close-on-exec flag, so the worker keeps them as its
    // standard streams.
    posix_spawn_file_actions_adddup2(&actions, input.Read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.Write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors.Write, STDERR_FILENO);
    // Nothing of the server's (its sockets, its database) reaches the worker.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    char name[] = "zirk-board";
    char mode[] = "--verify-worker";
    char* argv[] = {name, mode, nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        problem = "cannot start a verifier " + program_ + ": " + std::strerror(spawned);
        return Outcome::Failed;
    }
    // The worker's ends are closed on this side. If the server kept the write ends, output and
    // errors would never reach end of file and the loop below would run to its deadline.
    Pipe::Close(input.Read);
    Pipe::Close(output.Write);
    Pipe::Close(errors.Write);
    // POLLOUT promises only some room in the pipe. A blocking write of a large record could stall
    // here, with the worker's output unread and the deadline unchecked.
    fcntl(input.Write, F_SETFL, O_NONBLOCK);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LimitMilliseconds);
    size_t written = 0;
    std::string out, err;
    bool timedOut = false;
    // With nothing to send, the worker must see end of file right away.
    if (record.empty()) Pipe::Close(input.Write);
    while (output.Read >= 0 || errors.Read >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        // A closed end is -1, and poll skips negative descriptors, so the three places stay fixed.
        pollfd fds[3] = {{output.Read, POLLIN, 0}, {errors.Read, POLLIN, 0}, {input.Write, POLLOUT, 0}};
        const int ready = poll(fds, 3, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        char buffer[16384];
        for (int which = 0; which < 2; ++which) {
            // POLLHUP is read as well, because data may still lie in the pipe; it is the read of 0
            // bytes that closes the end.
            if (fds[which].fd < 0 || (fds[which].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            const ssize_t got = read(fds[which].fd, buffer, sizeof buffer);
            std::string& into = which == 0 ? out : err;
            // Output past the cap is still read but dropped, so the worker does not block on a
            // full pipe. The size is tested before the append, so the text can pass the cap by up
            // to one buffer.
            if (got > 0 && into.size() < MaxWorkerOutputBytes) into.append(buffer, static_cast<size_t>(got));
            if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) Pipe::Close(which == 0 ? output.Read : errors.Read);
        }
        if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t sent = write(input.Write, record.data() + written, record.size() - written);
            if (sent > 0) written += static_cast<size_t>(sent);
            // Closing the pipe is how the worker learns that the record is complete. It is also
            // closed when the write fails for good, and the worker's exit then decides the
            // outcome.
            if (written == record.size() || (sent < 0 && errno != EAGAIN && errno != EINTR)) Pipe::Close(input.Write);
        }
    }
    if (timedOut) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        problem = "the record took more than 10 s to verify";
        return Outcome::Refused;
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        problem = signal == SIGXCPU || signal == SIGKILL ? "the record took more than 10 s of processor time to verify"
                                                         : std::string("the verifier stopped: ") + strsignal(signal);
        // SIGXCPU and SIGKILL are what the kernel sends at the processor limits the worker sets
        // itself. A segmentation fault also counts against the record, while other signals count
        // as a failed worker.
        return signal == SIGXCPU || signal == SIGKILL || signal == SIGSEGV ? Outcome::Refused : Outcome::Failed;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : WorkerFault;
    if (code == WorkerPlayed) {
        json = out.substr(0, out.find('\n'));
        return Outcome::Played;
    }
    // For every status but WorkerPlayed, the first line of the worker's standard error is the
    // reason, cut to 300 bytes.
    problem = FirstLine(err);
    if (problem.empty()) problem = "the verifier failed with status " + std::to_string(code);
    if (code == WorkerBadRecord) return Outcome::BadRecord;
    if (code == WorkerOverLimits) return Outcome::Refused;
    return Outcome::Failed;
}

}  // namespace zirk::board
