// The index made again in the open on a POSIX system: a process that outlives the game
// (the player may play at once) starts one process per processor, each playing its share
// of the games outside the folder's lock and appending each line to a file of its own;
// the lines are joined under the lock once every game is played. What is written in
// rebuild/ survives a kill: the next start plays only the games without a line there.
#include "platform/store/game_store.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <set>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/line_mend.h"
#include "platform/store/replayed_result.h"
#include "results/game_file_name.h"
#include "results/result_line.h"
#include "platform/store/results_summary.h"

namespace zirk {
namespace {

constexpr const char* TodoName = "todo.txt";
constexpr const char* KeptName = "kept.txt";
constexpr const char* PlayedName = "played";
constexpr const char* RunningName = ".running";
constexpr std::string_view DonePrefix = "done-";
constexpr long PollMilliseconds = 100;
constexpr size_t RebuildLimit = 256u << 20;
// A coordinator that keeps dying (no processes to be had) is not started forever.
constexpr int Restarts = 2;

// Appended without a flush: a line a crash loses is only a game played again.
void AppendFast(const std::string& path, const std::string& text) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) return;
    ssize_t written;
    do {
        written = write(descriptor, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    close(descriptor);
}

std::vector<std::string> WholeLines(const std::string& path) {
    std::string text, error;
    bool missing = false;
    std::vector<std::string> lines;
    if (!store::ReadWholeFile(path, RebuildLimit, text, missing, error)) return lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// A game to play: a bare name, or its old line to check the file against.
std::string NameOfEntry(const std::string& entry) {
    GameResult line;
    return ParseResultLine(entry, line) ? line.File : entry;
}

// A done file's line: a results line, or "# NAME" and what was wrong with the game.
std::string NameOfDone(const std::string& line) {
    if (!line.starts_with("# ")) return NameOfEntry(line);
    const size_t space = line.find(' ', 2);
    return line.substr(2, space == std::string::npos ? std::string::npos : space - 2);
}

void Pause() {
    const timespec pause = {0, PollMilliseconds * 1000000};
    nanosleep(&pause, nullptr);
}

}  // namespace

bool GameStore::RebuildsInTheOpen() { return true; }

bool GameStore::RebuildPending() const {
    uint64_t size = 0;
    bool missing = false;
    return store::SizeOfFile(RebuildFile(TodoName), size, missing);
}

bool GameStore::BeginRebuild(const std::vector<GameResult>& kept, const std::vector<std::string>& entries,
                             std::string& error) {
    if (!store::MakePrivateFolder(RebuildFolder(), error, false)) return false;
    std::vector<std::string> old;
    store::ListFolder(RebuildFolder(), old, error);
    for (const std::string& name : old) store::RemoveFile(RebuildFolder() + "/" + name);
    std::string text;
    for (const GameResult& line : kept) text += FormatResultLine(line) + '\n';
    if (!store::ReplaceWhole(RebuildFile(KeptName), text, error)) return false;
    text.clear();
    for (const std::string& entry : entries) text += entry + '\n';
    // The list of games last: its being there is the job.
    return store::ReplaceWhole(RebuildFile(TodoName), text, error);
}

bool GameStore::AwaitRebuild(std::vector<GameResult>& results, std::vector<std::string>& notes) {
    const size_t total = WholeLines(RebuildFile(TodoName)).size();
    int restarts = 0;
    size_t shown = 0;
    for (;;) {
        AppendFast(RebuildFile(RunningName), "");
        store::FolderLock running;
        const bool free = running.TakeIfFree(RebuildFile(RunningName));
        if (!RebuildPending()) break;
        if (free) {
            if (restarts == Restarts) {
                notes.push_back("the results index could not be made again here: it goes on at the next start");
                rebuilding_ = true;
                return true;
            }
            ++restarts;
            // Twice forked: the job's process is nobody's child to wait for, and outlives the game.
            const pid_t child = fork();
            if (child == 0) {
                setsid();
                if (fork() == 0) {
                    RunRebuild();  // holding the running lock it shares with this process
                }
                _exit(0);
            }
            if (child > 0) waitpid(child, nullptr, 0);
            running.Release();
            continue;
        }
        uint64_t played = 0;
        bool missing = false;
        store::SizeOfFile(RebuildFile(PlayedName), played, missing);
        shown = std::min<size_t>(static_cast<size_t>(played), total);
        if (RebuildWait != nullptr && !RebuildWait(shown, total)) {
            rebuilding_ = true;
            return true;
        }
        Pause();
    }
    if (RebuildWait != nullptr && shown < total) RebuildWait(total, total);
    return Load(results, notes);
}

void GameStore::RunRebuild() {
    const std::vector<std::string> entries = WholeLines(RebuildFile(TodoName));
    std::set<std::string> done;
    std::vector<std::string> names, remaining;
    std::string error;
    store::ListFolder(RebuildFolder(), names, error);
    for (const std::string& name : names) {
        if (!name.starts_with(DonePrefix)) continue;
        for (const std::string& line : WholeLines(RebuildFile(name.c_str()))) done.insert(NameOfDone(line));
    }
    for (const std::string& entry : entries) {
        if (done.count(NameOfEntry(entry)) == 0) remaining.push_back(entry);
    }
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    const size_t workers = std::max<size_t>(1, std::min<size_t>(remaining.size(), processors > 0 ? static_cast<size_t>(processors) : 1));
    std::vector<pid_t> started;
    for (size_t worker = 0; worker < workers; ++worker) {
        const pid_t child = fork();
        if (child < 0) break;
        if (child > 0) {
            started.push_back(child);
            continue;
        }
        const std::string donePath = RebuildFile((std::string(DonePrefix) + std::to_string(getpid()) + ".txt").c_str());
        for (size_t i = worker; i < remaining.size(); i += workers) {
            GameResult old;
            const bool hasOld = ParseResultLine(remaining[i], old);
            const std::string name = hasOld ? old.File : remaining[i];
            std::string text, problem;
            bool missing = false;
            std::string line = "# " + name;
            std::vector<std::string> said, mended;
            GameResult result;
            if (!IsGameFileName(name) || !store::ReadWholeFile(GamePath(name), GameFileLimit, text, missing, problem)) {
                if (IsGameFileName(name) && !missing) MoveAside(GamePath(name), name, problem, said);
            } else if (hasOld && !MatchesItsLine(old, text)) {
                MoveAside(GamePath(name), name, "it no longer matches its results line", said);
            } else if (ReplayedResult(text, name, result, problem)) {
                if (hasOld) HoldAgainstLine(GamePath(name), text, old, result, mended);
                SetFileCheck(result, text);
                line = FormatResultLine(result);
            } else {
                MoveAside(GamePath(name), name, problem, said);
            }
            for (const std::string& note : said) line += " " + note;
            AppendFast(donePath, line + '\n');
            // After the game's line, so that a kill between the two loses no line.
            for (const std::string& note : mended) AppendFast(donePath, "# " + name + " " + note + '\n');
            AppendFast(RebuildFile(PlayedName), "+");
        }
        _exit(0);
    }
    bool allWell = started.size() == workers;
    for (const pid_t child : started) {
        int status = 0;
        allWell = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && allWell;
    }
    if (allWell) FinishRebuild();
    _exit(0);
}

void GameStore::FinishRebuild() {
    store::FolderLock lock;
    std::string error;
    if (!lock.Take(LockPath(), error)) return;
    std::vector<GameResult> results;
    std::string noteText;
    std::set<std::string> seen;
    const auto add = [&](const std::string& line) {
        GameResult result;
        if (line.starts_with("# ")) {
            const size_t space = line.find(' ', 2);
            if (space != std::string::npos) noteText += line.substr(space + 1) + '\n';
        } else if (ParseResultLine(line, result) && seen.insert(result.File).second) {
            results.push_back(std::move(result));
        }
    };
    for (const std::string& line : WholeLines(RebuildFile(KeptName))) add(line);
    std::vector<std::string> names;
    store::ListFolder(RebuildFolder(), names, error);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (!name.starts_with(DonePrefix)) continue;
        for (const std::string& line : WholeLines(RebuildFile(name.c_str()))) add(line);
    }
    std::sort(results.begin(), results.end(), [](const GameResult& a, const GameResult& b) { return a.File < b.File; });
    std::string index;
    for (const GameResult& result : results) index += FormatResultLine(result) + '\n';
    if (!store::ReplaceWhole(IndexPath(), index, error)) {
        AppendFast(NotesPath(), error + " (the results were not saved)\n");
        return;
    }
    ResultsSummary summary;
    summary.IndexBytes = index.size();
    summary.Games = results.size();
    summary.Results = SummaryOf(results);
    WriteSummary(summary, error);
    store::RemoveFile(RebuildFile(TodoName));
    for (const std::string& name : names) store::RemoveFile(RebuildFile(name.c_str()));
    // Games kept while the index was made again.
    std::vector<std::string> notes;
    const uint64_t before = summary.Games;
    IndexUnindexed(&summary, notes);
    if (summary.Games != before) WriteSummary(summary, error);
    for (const std::string& note : notes) noteText += note + '\n';
    if (!noteText.empty()) AppendFast(NotesPath(), noteText);
}

}  // namespace zirk
