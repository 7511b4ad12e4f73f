/*
 * Runs a program with its three standard streams tied to temporary files, waits for it to end and
 * hands back its exit status and what it wrote. RunSim writes the input file, lets the platform's
 * Spawn start the child on the three paths, and reads the output once the child has ended. With
 * files in place of pipes, a child that writes a lot can't block while the parent waits.
 */
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace zirk::test {

struct SimResult {
    int Status = -1;  // exit status, -1 when the process did not run or exit normally
    std::string Out;
    std::string Err;
};

// Binary mode keeps the line ends as the child wrote them. A file that can't be opened gives an
// empty string, just like an empty file.
inline std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A file in the temporary directory, holding the given text, removed with the object.
class TempFile {
public:
    explicit TempFile(const std::string& text = "") {
        static int made = 0;
        // The process id keeps test processes that run at once apart, the counter the files of one
        // process: RunSim alone holds three together.
        const auto name = "zirk-sim-test-" + std::to_string(ProcessId()) + "-" + std::to_string(made++);
        path_ = (std::filesystem::temp_directory_path() / name).string();
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before a child opens the path.
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~TempFile() {
        // With an error_code, remove reports failure without throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    static unsigned long ProcessId() {
#ifdef _WIN32
        return GetCurrentProcessId();
#else
        return static_cast<unsigned long>(getpid());
#endif
    }
    std::string path_;
};

// The simulator binary that the build names in ZIRK_SIM.
inline std::string SimPath() {
    const char* path = std::getenv("ZIRK_SIM");
    return path != nullptr ? path : "";
}

#ifdef _WIN32
// One argument as the C runtime splits command lines: quoted, with inner quotes escaped
// and the backslashes before them doubled.
inline std::string QuoteArgument(const std::string& argument) {
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

inline int Spawn(const std::string& program, const std::vector<std::string>& arguments, const TempFile& in,
                 const TempFile& out, const TempFile& err) {
    // The handles must be inheritable, and CreateProcessA must be told to pass them on (its fifth
    // argument), for the child to use them as its streams.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE input = CreateFileA(in.Path().c_str(), GENERIC_READ, share, &inherit, OPEN_EXISTING, 0, nullptr);
    HANDLE output = CreateFileA(out.Path().c_str(), GENERIC_WRITE, share, &inherit, CREATE_ALWAYS, 0, nullptr);
    HANDLE error = CreateFileA(err.Path().c_str(), GENERIC_WRITE, share, &inherit, CREATE_ALWAYS, 0, nullptr);
    std::string commandLine = QuoteArgument(program);
    for (const std::string& argument : arguments) commandLine += " " + QuoteArgument(argument);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = error;
    PROCESS_INFORMATION process{};
    int status = -1;
    if (CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(process.hProcess, &code)) status = static_cast<int>(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(input);
    CloseHandle(output);
    CloseHandle(error);
    return status;
}
#else
inline int Spawn(const std::string& program, const std::vector<std::string>& arguments, const TempFile& in,
                 const TempFile& out, const TempFile& err) {
    // The pointers borrow from program and arguments, which outlive the call; the null entry marks
    // the end of the list.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.Path().c_str(), O_RDONLY, 0);
    // No O_CREAT: the TempFile constructor has already made the file, so the mode of 0 plays no
    // part.
    posix_spawn_file_actions_addopen(&actions, 1, out.Path().c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.Path().c_str(), O_WRONLY | O_TRUNC, 0);
    int status = -1;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int wait = 0;
        // A child ended by a signal fails WIFEXITED, so its status stays -1.
        if (waitpid(pid, &wait, 0) == pid && WIFEXITED(wait)) status = WEXITSTATUS(wait);
    }
    posix_spawn_file_actions_destroy(&actions);
    return status;
}
#endif

// Runs zirk-sim with the arguments and the given text on standard input.
inline SimResult RunSim(const std::vector<std::string>& arguments, const std::string& input = "") {
    TempFile in(input), out, err;
    SimResult result;
    result.Status = Spawn(SimPath(), arguments, in, out, err);
    result.Out = ReadWhole(out.Path());
    result.Err = ReadWhole(err.Path());
    return result;
}

}  // namespace zirk::test
