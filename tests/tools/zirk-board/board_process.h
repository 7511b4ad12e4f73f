#pragma once
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zirk::testing {

// One answer of a board, read whole from a connection the request closed.
struct HttpAnswer {
    int Status = 0;  // 0: no answer came
    std::map<std::string, std::string> Headers;  // names in lower case
    std::string Body;
    std::string Header(const std::string& name) const {
        const auto found = Headers.find(name);
        return found == Headers.end() ? std::string() : found->second;
    }
};

// A connection to 127.0.0.1:port, its descriptor; -1 when it is refused.
int ConnectedLoopback(uint16_t port);
// Sends raw bytes to 127.0.0.1:port and reads the answer until the server closes, or until
// the timeout (milliseconds) has passed.
HttpAnswer SendRaw(uint16_t port, const std::string& bytes, int timeoutMs = 120000);
// A request with Connection: close; the key, when given, as Authorization: Bearer KEY.
HttpAnswer Send(uint16_t port, const std::string& method, const std::string& target, const std::string& body = "",
                const std::string& key = "");
// Parses the bytes of an answer.
HttpAnswer ParseAnswer(const std::string& bytes);

// A zirk-board process of the build (ZIRK_BOARD), on a free loopback port.
class BoardProcess {
public:
    BoardProcess() = default;
    ~BoardProcess();
    BoardProcess(const BoardProcess&) = delete;
    BoardProcess& operator=(const BoardProcess&) = delete;

    // Starts it with the arguments after --listen 127.0.0.1:0 and waits for its listening
    // line; false with its standard error in Error when it exits first.
    bool Start(const std::vector<std::string>& arguments);
    uint16_t Port() const { return port_; }
    // SIGTERM, then its exit status (-1 when it did not exit within 20 s).
    int Stop();
    void Kill();  // SIGKILL, and waits
    pid_t Pid() const { return pid_; }

    std::string Line;   // what it printed on standard output
    std::string Error;  // what it printed on standard error
    int ExitStatus = -1;

private:
    int Wait(int timeoutMs);
    pid_t pid_ = -1;
    uint16_t port_ = 0;
    int errorFd_ = -1;
};

// Runs a program with arguments, its exit status; its standard error and output in the
// strings given.
int RunProgram(const std::vector<std::string>& argv, std::string& out, std::string& err);

// The board program of the build.
std::string BoardProgram();

// A fresh folder under the system's temporary folder, removed by the test's end.
std::string TemporaryFolder();

}  // namespace zirk::testing
