#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace zirk::test {

struct SimResult {
    int Status = -1;  // exit status, -1 when the process did not exit normally
    std::string Out;
    std::string Err;
};

inline std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A file in the temporary directory that is removed again with the object.
class TempFile {
public:
    explicit TempFile(const std::string& text = "") {
        char name[] = "/tmp/zirk-sim-test-XXXXXX";
        const int fd = mkstemp(name);
        path_ = name;
        if (fd >= 0) {
            if (!text.empty() && write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) path_.clear();
            close(fd);
        }
    }
    ~TempFile() { unlink(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The simulator binary that the build names in ZIRK_SIM.
inline std::string SimPath() {
    const char* path = std::getenv("ZIRK_SIM");
    return path != nullptr ? path : "";
}

// Runs zirk-sim with the arguments and the given text on standard input.
inline SimResult RunSim(const std::vector<std::string>& arguments, const std::string& input = "") {
    const std::string program = SimPath();
    TempFile in(input), out, err;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.Path().c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.Path().c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.Path().c_str(), O_WRONLY | O_TRUNC, 0);
    SimResult result;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.Status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.Out = ReadWhole(out.Path());
    result.Err = ReadWhole(err.Path());
    return result;
}

}  // namespace zirk::test
