/*
 * Starts child programs with their output on pipes and talks HTTP to loopback ports over plain
 * sockets. A request goes from Send to SendRaw, which connects, polls and gathers bytes until the
 * peer closes, and then to ParseAnswer, which cuts them into status, headers and body.
 * BoardProcess and RunProgram both start children through Spawn: the first leaves the error pipe
 * for Wait to drain once the child is reaped, the second drains both pipes before it reaps. Stop,
 * Kill and the destructor act only while pid_ is positive, and Wait sets it back to -1.
 */
#include "tests/tools/zirk-board/board_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace zirk::testing {
namespace {

// The steady clock keeps the deadlines below unaffected when the system time is changed.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Stops at end of file and at any error. On a non-blocking descriptor an empty pipe is such an
// error, so the call returns what is there instead of waiting for more.
std::string ReadAvailable(int fd) {
    std::string text;
    char buffer[4096];
    while (true) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

// Gives back the read ends of the child's two output pipes, which the caller then owns. The
// program is run by execv, without a PATH search, so argv[0] must be a path.
pid_t Spawn(const std::vector<std::string>& argv, int& outFd, int& errFd) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        close(out[0]);
        close(err[0]);
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers the child
        // copied from the test process.
        _exit(127);
    }
    // The parent must drop its write ends, or its reads would never see end of file after the
    // child exits.
    close(out[1]);
    close(err[1]);
    outFd = out[0];
    errFd = err[0];
    return pid;
}

}  // namespace

HttpAnswer ParseAnswer(const std::string& bytes) {
    HttpAnswer answer;
    const size_t end = bytes.find("\r\n\r\n");
    // The prefix is 9 characters long, so the status digits start at offset 9. Bytes without a
    // whole head leave Status at 0.
    if (bytes.compare(0, 9, "HTTP/1.1 ") != 0 || end == std::string::npos) return answer;
    answer.Status = std::atoi(bytes.c_str() + 9);
    size_t at = bytes.find("\r\n") + 2;
    // end is where the last header line stops, so after that line at is end + 2 and the loop ends.
    // A repeated header keeps its last value.
    while (at < end) {
        const size_t lineEnd = bytes.find("\r\n", at);
        const std::string line = bytes.substr(at, lineEnd - at);
        const size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        answer.Headers[name] = value;
        at = lineEnd + 2;
    }
    answer.Body = bytes.substr(end + 4);
    return answer;
}

int ConnectedLoopback(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

HttpAnswer SendRaw(uint16_t port, const std::string& bytes, int timeoutMs) {
    const int fd = ConnectedLoopback(port);
    if (fd < 0) return {};
    const int64_t deadline = NowMs() + timeoutMs;
    size_t sent = 0;
    std::string received;
    // Non-blocking, so that a request larger than the socket's buffer cannot block in send while
    // an answer is already waiting to be read.
    fcntl(fd, F_SETFL, O_NONBLOCK);
    bool open = true;
    while (open && NowMs() < deadline) {
        // POLLOUT is asked for only while bytes are left to send. A writable socket would
        // otherwise wake poll at once, over and over, during the wait for the answer.
        pollfd polled{fd, static_cast<short>(POLLIN | (sent < bytes.size() ? POLLOUT : 0)), 0};
        if (poll(&polled, 1, static_cast<int>(deadline - NowMs())) <= 0) continue;
        if ((polled.revents & POLLOUT) != 0 && sent < bytes.size()) {
            const ssize_t wrote = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (wrote > 0) sent += static_cast<size_t>(wrote);
            if (wrote < 0 && errno != EAGAIN) sent = bytes.size();  // the server stopped reading: read its answer
        }
        if ((polled.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            char buffer[65536];
            const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got > 0) received.append(buffer, static_cast<size_t>(got));
            if (got == 0 || (got < 0 && errno != EAGAIN)) open = false;
        }
    }
    close(fd);
    return ParseAnswer(received);
}

HttpAnswer Send(uint16_t port, const std::string& method, const std::string& target, const std::string& body,
                const std::string& key) {
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (!key.empty()) request += "Authorization: Bearer " + key + "\r\n";
    // A POST without a body still states Content-Length: 0, as the ticket requests need no body.
    if (method == "POST" || !body.empty()) {
        request += "Content-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    }
    request += "\r\n" + body;
    return SendRaw(port, request);
}

std::string BoardProgram() {
    const char* program = std::getenv("ZIRK_BOARD");
    return program != nullptr ? program : ZIRK_BOARD_PROGRAM;
}

std::string TemporaryFolder() {
    // mkdtemp overwrites the six X in place, so it needs the string's own buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "zirk-board-test-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made != nullptr ? made : "";
}

BoardProcess::~BoardProcess() {
    if (pid_ > 0) Kill();
}

bool BoardProcess::Start(const std::vector<std::string>& arguments) {
    // Port 0 lets the system choose a free port, which is read back from the line the board
    // prints.
    std::vector<std::string> argv{BoardProgram(), "--listen", "127.0.0.1:0"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int outFd = -1;
    pid_ = Spawn(argv, outFd, errorFd_);
    Line.clear();
    const int64_t deadline = NowMs() + 30000;
    while (Line.find('\n') == std::string::npos && NowMs() < deadline) {
        pollfd polled{outFd, POLLIN, 0};
        if (poll(&polled, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t got = read(outFd, buffer, sizeof buffer);
        if (got <= 0) break;
        Line.append(buffer, static_cast<size_t>(got));
    }
    close(outFd);
    const std::string prefix = "zirk-board: listening on http://127.0.0.1:";
    // Kill also works when the child has already exited: it stays a zombie until Wait reaps it and
    // moves its standard error into Error.
    if (Line.compare(0, prefix.size(), prefix) != 0) {
        Kill();
        return false;
    }
    // atoi stops at the first character that is no digit, so "40123\n" gives 40123.
    port_ = static_cast<uint16_t>(std::atoi(Line.c_str() + prefix.size()));
    fcntl(errorFd_, F_SETFL, O_NONBLOCK);
    return true;
}

int BoardProcess::Wait(int timeoutMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    int status = 0;
    while (NowMs() < deadline) {
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            // Set here as well because a failed Start calls Kill before it has made the pipe
            // non-blocking.
            fcntl(errorFd_, F_SETFL, O_NONBLOCK);
            Error += ReadAvailable(errorFd_);
            close(errorFd_);
            errorFd_ = -1;
            // A death by signal is told apart by 128 plus its number: SIGKILL, 9, gives 137.
            ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return ExitStatus;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

int BoardProcess::Stop() {
    if (pid_ <= 0) return ExitStatus;
    kill(pid_, SIGTERM);
    const int status = Wait(20000);
    // The caller still gets -1 after this Kill, while ExitStatus holds how the process really
    // ended.
    if (status < 0) Kill();
    return status;
}

void BoardProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    Wait(20000);
}

int RunProgram(const std::vector<std::string>& argv, std::string& out, std::string& err) {
    int outFd = -1, errFd = -1;
    const pid_t pid = Spawn(argv, outFd, errFd);
    out.clear();
    err.clear();
    // Both pipes are watched together, so a child that fills one while the other is silent does
    // not stall.
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, 30000) <= 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                (i == 0 ? out : err).append(buffer, static_cast<size_t>(got));
            } else {
                close(fds[i].fd);
                // poll skips negative descriptors, which leaves the other pipe to be watched
                // alone.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace zirk::testing
