// The real game binary in a pseudo-terminal whose other end is a terminal emulator.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

namespace {

// Every game the tests play is kept in a data folder of the test run's own, never the
// player's: the folder of this process, named as a player would name it.
const std::string& TestDataFolder() {
    static const std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                                      "/zirk-e2e-data-" + std::to_string(getpid());
    return folder;
}

// The games a test plays start at once, as they do once the player has a kept game: the
// folder holds one (an Escape after the intro), made again from its file at the start.
// A folder without one opens on the first-run screen, which FirstRun.* look at.
void KeepAGameInTheTestFolder() {
    const std::string games = TestDataFolder() + "/games";
    struct stat status;
    if (stat(games.c_str(), &status) == 0) return;
    mkdir(TestDataFolder().c_str(), 0700);
    mkdir(games.c_str(), 0700);
    std::FILE* file = std::fopen((games + "/20200101-000000-000.keys").c_str(), "w");
    if (file == nullptr) return;
    std::fputs("# seed 1\n00*300\nesc\n", file);
    std::fclose(file);
}

class RemoveTestDataFolder : public ::testing::Environment {
public:
    // Named before any child is forked, so that it holds the test process's number.
    void SetUp() override { TestDataFolder(); }
    void TearDown() override { std::system(("rm -rf '" + TestDataFolder() + "'").c_str()); }
};
[[maybe_unused]] ::testing::Environment* const TestDataRemoval =
    ::testing::AddGlobalTestEnvironment(new RemoveTestDataFolder);

constexpr int Rows = 50;
constexpr int Columns = 80;
// Player 0's well as the game lays it out: the frame's corners and the inside.
constexpr int FrameLeft = 2, FrameRight = 23, FrameTop = 6, FrameBottom = 47;
// ANSI colour indices (the console's cyan is ANSI 6, its white-on-grey is 15 on 7).
constexpr int AnsiBlack = 0, AnsiCyan = 6, AnsiGrey = 7, AnsiDarkGrey = 8, AnsiWhite = 15;

using Clock = std::chrono::steady_clock;

// The emulator's side: feeds the game's output to libvterm, sends libvterm's replies
// back, and answers the kitty keyboard query itself (libvterm does not know it).
class EmulatedTerminal {
public:
    // kittyKeys: answers the kitty keyboard query, as kitty does; otherwise keys are legacy bytes.
    explicit EmulatedTerminal(bool kittyKeys = true, int columns = Columns)
        : kittyKeys_(kittyKeys), columns_(columns) {
        winsize size = {};
        size.ws_row = Rows;
        size.ws_col = static_cast<unsigned short>(columns);
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
        terminal_ = vterm_new(Rows, columns);
        vterm_set_utf8(terminal_, 1);
        vterm_output_set_callback(terminal_, &EmulatedTerminal::OnOutput, this);
        screen_ = vterm_obtain_screen(terminal_);
        vterm_screen_enable_altscreen(screen_, 1);
        callbacks_.settermprop = &EmulatedTerminal::OnProperty;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
    }
    ~EmulatedTerminal() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        vterm_free(terminal_);
        close(master_);
        close(slave_);
    }

    void Start(const char* program, const std::vector<std::string>& arguments = {}, bool keptGame = true) {
        if (keptGame) KeepAGameInTheTestFolder();
        std::vector<const char*> argv{program};
        for (const std::string& argument : arguments) argv.push_back(argument.c_str());
        argv.push_back(nullptr);
        child_ = fork();
        if (child_ == 0) {
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            dup2(slave_, 0);
            dup2(slave_, 1);
            dup2(slave_, 2);
            close(master_);
            setenv("TERM", "xterm-256color", 1);
            // The player's own zirk.conf never reaches a test: only the one a test writes.
            setenv("XDG_CONFIG_HOME", configHome_.c_str(), 1);
            setenv("ZIRK_DATA_DIR", TestDataFolder().c_str(), 1);
            const rlimit noCoreFiles = {0, 0};
            setrlimit(RLIMIT_CORE, &noCoreFiles);
            execv(program, const_cast<char* const*>(argv.data()));
            _exit(127);
        }
    }

    // The folder whose zirk/zirk.conf the game reads; none there by default.
    void SetConfigHome(const std::string& folder) { configHome_ = folder; }

    void Resize(int columns, int rows) {
        winsize size = {};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        vterm_set_size(terminal_, rows, columns);
        ioctl(master_, TIOCSWINSZ, &size);  // the game gets SIGWINCH from the kernel
        rows_ = rows;
        columns_ = columns;
    }

    bool Shows(const std::u32string& text) const {
        for (int row = 0; row < rows_; ++row) {
            if (Row(row).find(text) != std::u32string::npos) return true;
        }
        return false;
    }

    termios Modes() const {
        termios modes = {};
        tcgetattr(slave_, &modes);
        return modes;
    }

    void Send(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

    // Reads and emulates until the condition holds or the time is up.
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!condition()) {
            if (Clock::now() >= end) return false;
            Pump(10);
        }
        return true;
    }

    // Waits for the game to end; its wait status, or -1.
    int WaitForEnd(int timeoutMs) {
        int status = 0;
        const bool ended = WaitFor(
            [&] {
                if (waitpid(child_, &status, WNOHANG) != child_) return false;
                child_ = 0;
                return true;
            },
            timeoutMs);
        Pump(50);  // whatever it wrote last
        return ended ? status : -1;
    }

    // Waits for the game to end; its exit status, or -1.
    int WaitForExit(int timeoutMs) {
        const int status = WaitForEnd(timeoutMs);
        return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void Signal(int signal) const { kill(child_, signal); }

    // Waits for the game to end while reading none of its output; its wait status, or -1.
    int WaitForEndUnread(int timeoutMs) {
        int status = 0;
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (waitpid(child_, &status, WNOHANG) != child_) {
            if (Clock::now() >= end) return -1;
            usleep(5000);
        }
        child_ = 0;
        return status;
    }

    // Types `total` random bytes (from `seed`) as fast as the game takes them, then Escape,
    // while emulating its output, until the game ends; whether it ended, and its wait status.
    bool Flood(size_t total, uint32_t seed, int timeoutMs, int& status) {
        const int flags = fcntl(master_, F_GETFL);
        fcntl(master_, F_SETFL, flags | O_NONBLOCK);
        uint32_t random = seed;
        char chunk[4096];
        size_t sent = 0;
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        bool ended = false;
        bool escapeSent = false;
        while (!ended && Clock::now() < end) {
            if (sent < total) {
                for (char& byte : chunk) {
                    random = random * 1664525u + 1013904223u;
                    byte = static_cast<char>(random >> 24);
                    // A suspend waits for a shell's fg, and this terminal has no shell.
                    if (byte == '\x1a') byte = 'z';
                }
                const ssize_t written = write(master_, chunk, sizeof chunk);
                if (written > 0) sent += static_cast<size_t>(written);
            }
            if (sent >= total && !escapeSent) {
                escapeSent = write(master_, "\x1b", 1) == 1;  // the flood is over: Escape ends the game
            }
            Pump(1);
            if (waitpid(child_, &status, WNOHANG) == child_) {
                child_ = 0;
                ended = true;
            }
        }
        for (int i = 0; i < 20; ++i) Pump(5);  // whatever it wrote last
        fcntl(master_, F_SETFL, flags);
        return ended;
    }

    // Sets the terminal's modes behind the game's back.
    void SetModes(const termios& modes) const { tcsetattr(slave_, TCSANOW, &modes); }

    VTermScreenCell Cell(int column, int row) const {
        VTermScreenCell cell = {};
        vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
        return cell;
    }

    std::u32string Row(int row) const {
        std::u32string text;
        for (int column = 0; column < columns_; ++column) {
            const uint32_t c = Cell(column, row).chars[0];
            text += c == 0 ? U' ' : char32_t(c);
        }
        return text;
    }

    // "R E A D Y" whose spaces let the well show through: where its R is, or -1.
    int FindSpaced(int row, const std::u32string& letters) const {
        const std::u32string text = Row(row);
        for (size_t start = 0; start + 2 * letters.size() - 1 <= text.size(); ++start) {
            bool all = true;
            for (size_t i = 0; i < letters.size() && all; ++i) all = text[start + 2 * i] == letters[i];
            if (all) return static_cast<int>(start);
        }
        return -1;
    }
    int RowWithSpaced(const std::u32string& letters) const {
        for (int row = 0; row < rows_; ++row) {
            if (FindSpaced(row, letters) >= 0) return row;
        }
        return -1;
    }

    // Reads the game's output until it holds the text, without emulating it: the queries in
    // it stay unanswered until ReleaseHeldOutput.
    bool HoldOutputUntil(const std::string& text, int timeoutMs) {
        holding_ = true;
        return WaitFor([&] { return held_.find(text) != std::string::npos; }, timeoutMs);
    }
    void ReleaseHeldOutput() {
        holding_ = false;
        const std::string bytes = std::move(held_);
        held_.clear();
        Emulate(bytes);
    }

    bool AlternateScreen() const { return alternateScreen_; }
    bool CursorVisible() const { return cursorVisible_; }
    const std::string& Title() const { return title_; }
    const std::string& Output() const { return output_; }

private:
    void Pump(int timeoutMs) {
        pollfd input = {master_, POLLIN, 0};
        if (poll(&input, 1, timeoutMs) <= 0 || !(input.revents & POLLIN)) return;
        char bytes[65536];
        const ssize_t count = read(master_, bytes, sizeof bytes);
        if (count <= 0) return;
        const std::string chunk(bytes, size_t(count));
        if (holding_) {
            held_ += chunk;
            return;
        }
        Emulate(chunk);
    }

    void Emulate(const std::string& chunk) {
        output_ += chunk;
        // The kitty protocol is there: its reply must come before the attributes reply.
        if (kittyKeys_ && chunk.find("\x1b[?u") != std::string::npos) Send("\x1b[?0u");
        vterm_input_write(terminal_, chunk.data(), chunk.size());
    }

    static void OnOutput(const char* bytes, size_t length, void* user) {
        auto* self = static_cast<EmulatedTerminal*>(user);
        [[maybe_unused]] const ssize_t written = write(self->master_, bytes, length);
    }

    static int OnProperty(VTermProp property, VTermValue* value, void* user) {
        auto* self = static_cast<EmulatedTerminal*>(user);
        if (property == VTERM_PROP_ALTSCREEN) self->alternateScreen_ = value->boolean;
        if (property == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean;
        if (property == VTERM_PROP_TITLE && value->string != nullptr) self->title_ = value->string;
        return 1;
    }

    bool kittyKeys_ = true;
    std::string configHome_ = "/nonexistent/zirk-test-config";
    std::string title_;
    int rows_ = Rows;
    int columns_ = Columns;
    int master_ = -1;
    int slave_ = -1;
    pid_t child_ = 0;
    VTerm* terminal_ = nullptr;
    VTermScreen* screen_ = nullptr;
    VTermScreenCallbacks callbacks_ = {};
    bool alternateScreen_ = false;
    bool cursorVisible_ = true;
    std::string output_;
    bool holding_ = false;
    std::string held_;  // output read while holding, not yet emulated
};

bool SameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

void ExpectColours(const VTermScreenCell& cell, int foreground, int background, const char* what) {
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg)) << what;
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.bg)) << what;
    EXPECT_EQ(cell.fg.indexed.idx, foreground) << what;
    EXPECT_EQ(cell.bg.indexed.idx, background) << what;
}

// A block of the piece inside the well in the column next to the left wall.
bool BlockAtLeftWall(const EmulatedTerminal& terminal) {
    for (int row = FrameTop + 1; row < FrameBottom; ++row) {
        const VTermScreenCell cell = terminal.Cell(FrameLeft + 1, row);
        if (cell.chars[0] == U' ' && VTERM_COLOR_IS_INDEXED(&cell.bg) && cell.bg.indexed.idx != AnsiBlack) return true;
    }
    return false;
}

bool WellShown(const EmulatedTerminal& terminal) {
    return terminal.Cell(FrameRight, FrameBottom).chars[0] == 0x255D;
}

// The leftmost screen column of a block in the well, or -1 when the well shows none.
int PieceLeft(const EmulatedTerminal& terminal) {
    for (int column = FrameLeft + 1; column < FrameRight; ++column) {
        for (int row = FrameTop + 1; row < FrameBottom; ++row) {
            const VTermScreenCell cell = terminal.Cell(column, row);
            if (cell.chars[0] == U' ' && VTERM_COLOR_IS_INDEXED(&cell.bg) && cell.bg.indexed.idx != AnsiBlack) {
                return column;
            }
        }
    }
    return -1;
}

constexpr int CellWidth = 2;  // a block is two screen columns

TEST(TerminalGame, PlaysInAnEmulatedTerminalAndGivesItBack) {
    EmulatedTerminal terminal;
    const termios before = terminal.Modes();
    terminal.Start(ZIRK_BINARY);

    // The intro: the well, the background and "R E A D Y", in their colours.
    // The first frames arrive in several reads: wait for the last cell of the well too.
    ASSERT_TRUE(terminal.WaitFor(
        [&] {
            return terminal.RowWithSpaced(U"READY") >= 0 && terminal.Cell(FrameRight, FrameBottom).chars[0] == 0x255D;
        },
        5000));
    EXPECT_TRUE(terminal.AlternateScreen());
    EXPECT_FALSE(terminal.CursorVisible());
    EXPECT_NE(terminal.Modes().c_lflag, before.c_lflag);
    const int readyRow = terminal.RowWithSpaced(U"READY");
    const int readyColumn = terminal.FindSpaced(readyRow, U"READY");
    for (int letter = 0; letter < 5; ++letter) {
        ExpectColours(terminal.Cell(readyColumn + 2 * letter, readyRow), AnsiGrey, AnsiBlack, "READY");
    }
    EXPECT_EQ(terminal.Cell(FrameLeft, FrameTop).chars[0], 0x2554u);
    EXPECT_EQ(terminal.Cell(FrameRight, FrameTop).chars[0], 0x2557u);
    EXPECT_EQ(terminal.Cell(FrameLeft, FrameBottom).chars[0], 0x255Au);
    EXPECT_EQ(terminal.Cell(FrameRight, FrameBottom).chars[0], 0x255Du);
    EXPECT_EQ(terminal.Cell(FrameLeft, FrameTop + 20).chars[0], 0x2551u);
    ExpectColours(terminal.Cell(FrameLeft, FrameTop), AnsiWhite, AnsiGrey, "well frame");
    EXPECT_EQ(terminal.Cell(FrameLeft + 1, FrameBottom - 1).chars[0], 0x2591u);
    ExpectColours(terminal.Cell(FrameLeft + 1, FrameBottom - 1), AnsiDarkGrey, AnsiBlack, "inside the well");
    EXPECT_EQ(terminal.Cell(0, 0).chars[0], 0x2591u);
    ExpectColours(terminal.Cell(0, 0), AnsiCyan, AnsiBlack, "background");
    EXPECT_FALSE(BlockAtLeftWall(terminal));

    // Left held (press, a few repeats, no release yet) takes the first piece to the wall.
    terminal.Send("\x1b[D");
    for (int i = 0; i < 5; ++i) {
        terminal.WaitFor([] { return false; }, 100);
        terminal.Send("\x1b[1;1:2D");
    }
    EXPECT_TRUE(terminal.WaitFor([&] { return BlockAtLeftWall(terminal); }, 5000));
    terminal.Send("\x1b[1;1:3D");

    // Eight events are looked at in a frame; an Escape behind them is dropped.
    std::string nine;
    for (int i = 0; i < 4; ++i) nine += "\x1b[97u\x1b[97;1:3u";
    terminal.Send(nine + "\x1b[27u");
    EXPECT_EQ(terminal.WaitForExit(500), -1) << "the ninth event was looked at";

    terminal.Send("\x1b[27u");
    EXPECT_EQ(terminal.WaitForExit(5000), 0);

    EXPECT_FALSE(terminal.AlternateScreen());
    EXPECT_TRUE(terminal.CursorVisible());
    EXPECT_TRUE(SameModes(terminal.Modes(), before));
    const std::string& output = terminal.Output();
    const size_t push = output.find("\x1b[>11u");
    ASSERT_NE(push, std::string::npos);
    EXPECT_NE(output.find("\x1b[<u", push), std::string::npos);
    EXPECT_NE(output.find("\x1b[?1004l", push), std::string::npos);
}

// Taps sent to the first piece, timed the way a player types them: every tap moves it one
// column, on both key paths. Taps and repeats stay 30 ms or more clear of the 50 ms
// auto-repeat gap, so that a busy machine cannot blur them.
TEST(TerminalGame, EveryTapMovesThePiece) {
    struct Send {
        const char* Bytes;
        int PauseMs;  // after the bytes
    };
    const struct {
        const char* What;
        bool Kitty;
        std::vector<Send> Sends;
        int Columns;  // how far the piece moves, negative to the left
    } cases[] = {
        {"legacy: three Left taps 90 ms apart", false, {{"\x1b[D", 90}, {"\x1b[D", 90}, {"\x1b[D", 0}}, -3},
        // Held by 50 Hz repeats for 80 ms (shorter than the game's auto-shift delay), then tapped.
        {"legacy: a tap right after a hold", false,
         {{"\x1b[C", 20}, {"\x1b[C", 20}, {"\x1b[C", 20}, {"\x1b[C", 20}, {"\x1b[C", 90}, {"\x1b[C", 0}}, 2},
        {"kitty: press and release in one read", true, {{"\x1b[D\x1b[1;1:3D", 0}}, -1},
        {"kitty: keypad Left", true, {{"\x1b[57417u\x1b[57417;1:3u", 0}}, -1},
    };
    for (const auto& c : cases) {
        EmulatedTerminal terminal(c.Kitty);
        terminal.Start(ZIRK_BINARY);
        ASSERT_TRUE(terminal.WaitFor([&] { return PieceLeft(terminal) >= 0; }, 10000)) << c.What;
        const int start = PieceLeft(terminal);
        for (const Send& send : c.Sends) {
            terminal.Send(send.Bytes);
            if (send.PauseMs > 0) terminal.WaitFor([] { return false; }, send.PauseMs);
        }
        const int expected = start + CellWidth * c.Columns;
        int farthest = start;
        const auto track = [&] {
            const int left = PieceLeft(terminal);
            if (left >= 0 && std::abs(left - start) > std::abs(farthest - start)) farthest = left;
            return left == expected;
        };
        EXPECT_TRUE(terminal.WaitFor(track, 2000)) << c.What << ": from " << start << " to " << PieceLeft(terminal);
        terminal.WaitFor([&] { return track() && false; }, 50);
        EXPECT_EQ(farthest, expected) << c.What;
    }
}

// With zirk.conf giving left to h, on the kitty path: h moves the piece, the Left arrow does
// not; P pauses (the title says so and the grid stands still) and P goes on.
TEST(TerminalGame, ConfiguredKeysAndThePauseOnTheKittyPath) {
    char folder[] = "/tmp/zirk-keys-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string configFolder = std::string(folder) + "/zirk";
    const std::string configFile = configFolder + "/zirk.conf";
    ASSERT_EQ(mkdir(configFolder.c_str(), 0700), 0);
    FILE* config = fopen(configFile.c_str(), "w");
    ASSERT_NE(config, nullptr);
    fputs("left = h\n", config);
    fclose(config);

    EmulatedTerminal terminal;
    terminal.SetConfigHome(folder);
    terminal.Start(ZIRK_BINARY);
    ASSERT_TRUE(terminal.WaitFor([&] { return PieceLeft(terminal) >= 0; }, 10000));
    const int start = PieceLeft(terminal);
    terminal.Send("\x1b[D\x1b[1;1:3D");
    EXPECT_FALSE(terminal.WaitFor([&] { return PieceLeft(terminal) != start; }, 150)) << "the Left arrow moved it";
    terminal.Send("\x1b[104u\x1b[104;1:3u");
    ASSERT_TRUE(terminal.WaitFor([&] { return PieceLeft(terminal) == start - CellWidth; }, 2000))
        << start << " " << PieceLeft(terminal);

    terminal.Send("\x1b[112u\x1b[112;1:3u");
    ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Title().find("Paused") != std::string::npos; }, 2000))
        << terminal.Title();
    terminal.WaitFor([] { return false; }, 100);
    std::vector<std::u32string> paused;
    for (int row = 0; row < Rows; ++row) paused.push_back(terminal.Row(row));
    terminal.Send("\x1b[104u");  // held while paused: no frame runs to move the piece
    const auto changed = [&] {
        for (int row = 0; row < Rows; ++row) {
            if (terminal.Row(row) != paused[static_cast<size_t>(row)]) return true;
        }
        return false;
    };
    EXPECT_FALSE(terminal.WaitFor(changed, 1000)) << "the grid moved while paused";
    terminal.Send("\x1b[104;1:3u\x1b[112u\x1b[112;1:3u");
    EXPECT_TRUE(terminal.WaitFor([&] { return terminal.Title().find("Paused") == std::string::npos; }, 2000));
    EXPECT_TRUE(terminal.WaitFor(changed, 3000)) << "the game did not go on";
    terminal.Send("\x1b[27u");
    EXPECT_EQ(terminal.WaitForExit(5000), 0);
    remove(configFile.c_str());
    rmdir(configFolder.c_str());
    rmdir(folder);
}

// Step mode: each key event is one frame, whatever the key and however the events are read;
// the title says so, and F4 ends it.
TEST(TerminalGame, StepModeAdvancesAFramePerKeyEvent) {
    EmulatedTerminal terminal;
    terminal.Start(ZIRK_BINARY);
    ASSERT_TRUE(terminal.WaitFor([&] { return WellShown(terminal); }, 5000));
    const std::string title = terminal.Title();
    terminal.Send("\x1b[R\x1b[1;1:3R");  // F3 before the first piece comes
    ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Title().find("step mode") != std::string::npos; }, 2000))
        << terminal.Title();
    // Stepping through the intro, a few events a read, until the piece has come.
    const auto pieceShown = [&] { return PieceLeft(terminal) >= 0; };
    for (int reads = 0; reads < 200 && !pieceShown(); ++reads) {
        terminal.Send("xxx");
        terminal.WaitFor(pieceShown, 60);
    }
    ASSERT_TRUE(pieceShown());
    const int start = PieceLeft(terminal);
    EXPECT_FALSE(terminal.WaitFor([&] { return PieceLeft(terminal) != start; }, 300)) << "frames ran on their own";

    // Left held: its press is a frame that moves the piece, which the screen shows two frames
    // later. The game's auto-shift then waits 14 frames with the key held, and the 15th moves
    // it again.
    terminal.Send("\x1b[D");
    terminal.Send("xx");
    ASSERT_TRUE(terminal.WaitFor([&] { return PieceLeft(terminal) == start - CellWidth; }, 2000))
        << start << " " << PieceLeft(terminal);
    // Paced, so that no more than the eight events a frame keeps wait at once.
    for (int i = 0; i < 14; ++i) {
        terminal.Send(i % 2 == 0 ? "x" : "\x1b[120;1:3u");
        terminal.WaitFor([] { return false; }, 20);
    }
    EXPECT_FALSE(terminal.WaitFor([&] { return PieceLeft(terminal) != start - CellWidth; }, 300))
        << "14 events ran more than 14 frames";
    terminal.Send("\x1b[57441u");  // a bare Shift is a key event too
    EXPECT_TRUE(terminal.WaitFor([&] { return PieceLeft(terminal) == start - 2 * CellWidth; }, 2000))
        << "the 15th event did not run the 15th frame";

    terminal.Send("\x1b[1;1:3D\x1b[S");
    EXPECT_TRUE(terminal.WaitFor([&] { return terminal.Title() == title; }, 2000)) << terminal.Title();
    terminal.Send("\x1b[27u");
    EXPECT_EQ(terminal.WaitForExit(5000), 0);
}

// A read that returns nothing from a terminal that is still there (as after a ^D typed in
// line mode, while the game was stopped by Ctrl+Z) does not end the game: only a terminal
// that has gone does. The game plays on and ends with its notice as ever.
TEST(TerminalGame, AnEmptyReadFromALiveTerminalDoesNotEndTheGame) {
    EmulatedTerminal terminal(false);
    terminal.Start(ZIRK_BINARY);
    ASSERT_TRUE(terminal.WaitFor([&] { return terminal.AlternateScreen() && WellShown(terminal); }, 5000));
    const termios raw = terminal.Modes();
    termios lineMode = raw;
    lineMode.c_lflag |= ICANON;
    terminal.SetModes(lineMode);
    terminal.Send("\x04");  // end of file, in line mode
    EXPECT_EQ(terminal.WaitForEnd(500), -1) << "the game ended";
    terminal.SetModes(raw);

    terminal.Send("\x1b");
    EXPECT_EQ(terminal.WaitForExit(5000), 0);
    const std::string& output = terminal.Output();
    EXPECT_NE(output.find("does not report key releases", output.rfind("\x1b[?1049l")), std::string::npos)
        << "no notice after the terminal was given back";
}

// Too small a terminal holds the game behind a notice; Escape still quits, and a
// terminal large enough again gets the whole screen back.
TEST(TerminalGame, TooSmallTerminalShowsTheSizesAndWaits) {
    EmulatedTerminal terminal;
    const termios before = terminal.Modes();
    terminal.Start(ZIRK_BINARY);
    ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Cell(FrameRight, FrameBottom).chars[0] == 0x255D; }, 5000));

    terminal.Resize(60, 20);
    ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Shows(U"This terminal is 60 x 20."); }, 5000));
    EXPECT_TRUE(terminal.Shows(U"ZIRK needs 80 x 50."));

    terminal.Resize(Columns, Rows);
    EXPECT_TRUE(terminal.WaitFor([&] { return terminal.Cell(FrameRight, FrameBottom).chars[0] == 0x255D; }, 5000));
    EXPECT_FALSE(terminal.Shows(U"ZIRK needs"));

    terminal.Resize(60, 20);
    ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Shows(U"This terminal is 60 x 20."); }, 5000));
    terminal.Send("\x1b[27u");
    EXPECT_EQ(terminal.WaitForExit(5000), 0);
    EXPECT_FALSE(terminal.AlternateScreen());
    EXPECT_TRUE(SameModes(terminal.Modes(), before));
}

// The 80 by 50 grid as the terminal shows it from a column on: characters and colours.
std::vector<uint32_t> GridAt(const EmulatedTerminal& terminal, int left) {
    std::vector<uint32_t> cells;
    for (int row = 0; row < Rows; ++row) {
        for (int column = left; column < left + Columns; ++column) {
            const VTermScreenCell cell = terminal.Cell(column, row);
            const uint32_t fg = VTERM_COLOR_IS_INDEXED(&cell.fg) ? cell.fg.indexed.idx : 0xFF;
            const uint32_t bg = VTERM_COLOR_IS_INDEXED(&cell.bg) ? cell.bg.indexed.idx : 0xFF;
            cells.push_back(cell.chars[0] << 16 | fg << 8 | bg);
        }
    }
    return cells;
}

std::string Narrow(const std::u32string& text) {
    std::string narrow;
    for (const char32_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

// The text of a row from a column on, without the spaces around it.
std::string TextAt(const EmulatedTerminal& terminal, int column, int row, size_t width) {
    const std::string text = Narrow(terminal.Row(row).substr(size_t(column), width));
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// What follows a label of the report box ("Time:", tabs expanded), or "".
std::string ReportValue(const EmulatedTerminal& terminal, const std::string& label) {
    for (int row = 0; row < Rows; ++row) {
        const std::string text = Narrow(terminal.Row(row));
        const size_t at = text.find(label);
        if (at == std::string::npos) continue;
        const size_t start = text.find_first_not_of(' ', at + label.size());
        return text.substr(start, text.find(' ', start) - start);
    }
    return "";
}

// In a terminal 16 columns or more wider than the grid, the panel beside it shows level,
// clock and score, and the grid stays cell for cell what a terminal without the panel
// shows of the same frame (held still in step mode while the terminal is resized). At
// the end the panel agrees with the report.
TEST(TerminalGame, SidePanelBesideAnUnchangedGrid) {
    constexpr int Wide = 130;
    constexpr int PanelLeft = 17, GridLeft = 33;  // the panel's 16 and the grid's 80 centred
    constexpr int LevelRow = 7, TimeRow = 10, ScoreRow = 13, PanelWidth = 16;
    EmulatedTerminal terminal(true, Wide);
    terminal.Start(ZIRK_BINARY);
    const auto pieceShown = [&] {
        for (int row = FrameTop + 1; row < FrameBottom; ++row) {
            for (int column = GridLeft + FrameLeft + 1; column < GridLeft + FrameRight; ++column) {
                const VTermScreenCell cell = terminal.Cell(column, row);
                if (cell.chars[0] == U' ' && VTERM_COLOR_IS_INDEXED(&cell.bg) && cell.bg.indexed.idx != AnsiBlack) {
                    return true;
                }
            }
        }
        return false;
    };
    ASSERT_TRUE(terminal.WaitFor(pieceShown, 10000));
    terminal.Send("\x1b[R\x1b[1;1:3R");
    ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Title().find("step mode") != std::string::npos; }, 2000));
    terminal.WaitFor([] { return false; }, 300);
    const std::vector<uint32_t> grid = GridAt(terminal, GridLeft);
    EXPECT_EQ(TextAt(terminal, PanelLeft, LevelRow - 1, PanelWidth), "LEVEL");
    EXPECT_EQ(TextAt(terminal, PanelLeft, LevelRow, PanelWidth), "0 / 100");
    EXPECT_EQ(TextAt(terminal, PanelLeft, TimeRow - 1, PanelWidth), "TIME");
    const std::string time = TextAt(terminal, PanelLeft, TimeRow, PanelWidth);
    EXPECT_TRUE(time.size() == 8 && time[2] == ':' && time[5] == ':' && time != "00:00:00") << time;
    EXPECT_EQ(TextAt(terminal, PanelLeft, ScoreRow - 1, PanelWidth), "SCORE");
    EXPECT_EQ(TextAt(terminal, PanelLeft, ScoreRow, PanelWidth), "0");
    const VTermScreenCell label = terminal.Cell(PanelLeft + 1, LevelRow - 1);
    ExpectColours(label, AnsiCyan, AnsiBlack, "panel label");
    ExpectColours(terminal.Cell(PanelLeft + 3, LevelRow), AnsiWhite, AnsiBlack, "panel value");

    const struct {
        int columns;
        int gridLeft;
        int panelLeft;  // -1: no panel
    } sizes[] = {
        {Columns, 0, -1},       // the grid alone, as it has always been
        {Columns + 15, 7, -1},  // one column short of the panel
        {Columns + 16, 16, 0},  // just room for it
        {Wide, GridLeft, PanelLeft},
    };
    for (const auto& size : sizes) {
        terminal.Resize(size.columns, Rows);
        const auto settled = [&] {
            const bool panel = terminal.Shows(U"LEVEL");
            if (panel != (size.panelLeft >= 0)) return false;
            if (panel && TextAt(terminal, size.panelLeft, TimeRow, PanelWidth) != time) return false;
            return GridAt(terminal, size.gridLeft) == grid;
        };
        EXPECT_TRUE(terminal.WaitFor(settled, 5000))
            << size.columns << " columns: panel " << terminal.Shows(U"LEVEL") << ", grid "
            << (GridAt(terminal, size.gridLeft) == grid ? "same" : "different") << ", time "
            << TextAt(terminal, size.panelLeft < 0 ? 0 : size.panelLeft, TimeRow, PanelWidth) << " for " << time;
    }

    // Back to running; Down held until the stack tops out.
    terminal.Send("\x1b[S\x1b[1;1:3S\x1b[B");
    ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Shows(U"ZIRK Game Over"); }, 30000));
    terminal.WaitFor([] { return false; }, 100);
    EXPECT_EQ(TextAt(terminal, PanelLeft, TimeRow, PanelWidth), ReportValue(terminal, "Time:"));
    EXPECT_EQ(TextAt(terminal, PanelLeft, ScoreRow, PanelWidth), ReportValue(terminal, "Score:"));
    const std::string level = TextAt(terminal, PanelLeft, LevelRow, PanelWidth);
    EXPECT_EQ(level.substr(0, level.find(' ')), ReportValue(terminal, "Level:")) << level;
    terminal.Send("\x1b[27u");
    EXPECT_EQ(terminal.WaitForExit(5000), 0);
}

// A signal that ends the process gives the terminal back first, and the process then dies
// of that signal, so that whoever started it sees it.
TEST(TerminalGame, FatalSignalsGiveTheTerminalBackAndEndTheProcess) {
    const struct {
        int signal;
        const char* name;
    } cases[] = {
        // Asked to end: the game stops at the end of its frame.
        {SIGTERM, "TERM"}, {SIGHUP, "HUP"}, {SIGQUIT, "QUIT"},
        // Not handled by the game, fatal by default: the terminal is given back at once.
        {SIGUSR1, "USR1"}, {SIGALRM, "ALRM"}, {SIGXCPU, "XCPU"}, {SIGRTMIN, "RTMIN"}, {SIGSEGV, "SEGV"},
    };
    for (const auto& c : cases) {
        EmulatedTerminal terminal;
        const termios before = terminal.Modes();
        terminal.Start(ZIRK_BINARY);
        ASSERT_TRUE(terminal.WaitFor([&] { return WellShown(terminal); }, 5000)) << c.name;
        ASSERT_TRUE(terminal.AlternateScreen()) << c.name;
        terminal.Signal(c.signal);
        const int status = terminal.WaitForEnd(5000);
        ASSERT_NE(status, -1) << c.name << ": still running";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name << ": wait status " << status;
        EXPECT_FALSE(terminal.AlternateScreen()) << c.name;
        EXPECT_TRUE(terminal.CursorVisible()) << c.name;
        EXPECT_TRUE(SameModes(terminal.Modes(), before)) << c.name;
        EXPECT_NE(terminal.Output().find("\x1b[<u"), std::string::npos) << c.name << ": kitty flags not popped";
    }
}

// Megabytes of random bytes typed into the game, Ctrl+C, Ctrl+S, Ctrl+\\ and escape
// sequences among them, then Escape: the game ends, gives the terminal back, and its report
// and notice are printed. The terminal keeps unread output on a signal key (NOFLSH): by
// default the kernel throws away output that the reader has not read yet when a Ctrl+C
// arrives after the game has given the terminal back, which no program can prevent.
TEST(TerminalGame, ARandomFloodEndsTheGameWithItsNotice) {
    constexpr size_t FloodBytes = 10 << 20;
    for (uint32_t seed : {1u, 2u}) {
        EmulatedTerminal terminal(false);
        termios modes = terminal.Modes();
        modes.c_lflag |= NOFLSH;
        terminal.SetModes(modes);
        terminal.Start(ZIRK_BINARY);
        ASSERT_TRUE(terminal.WaitFor([&] { return WellShown(terminal); }, 5000)) << "seed " << seed;
        int status = 0;
        ASSERT_TRUE(terminal.Flood(FloodBytes, seed, 60000, status)) << "seed " << seed << ": still running";
        // Flood bytes the terminal still held are read as Ctrl+C or Ctrl+\\ once it is given
        // back: after the report and the notice they may end the process as they would any.
        const bool signalTypedLate = WIFSIGNALED(status) && (WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGQUIT);
        EXPECT_TRUE((WIFEXITED(status) && WEXITSTATUS(status) == 0) || signalTypedLate)
            << "seed " << seed << ": wait status " << status;
        EXPECT_FALSE(terminal.AlternateScreen()) << "seed " << seed;
        EXPECT_TRUE(terminal.CursorVisible()) << "seed " << seed;
        EXPECT_TRUE(SameModes(terminal.Modes(), modes)) << "seed " << seed;
        const std::string& output = terminal.Output();
        const size_t leave = output.rfind("\x1b[?1049l");
        ASSERT_NE(leave, std::string::npos) << "seed " << seed;
        EXPECT_NE(output.find("Medal COmbo:", leave), std::string::npos)
            << "seed " << seed << ": no report after the terminal was given back (wait status " << status << ")";
        EXPECT_NE(output.find("does not report key releases", leave), std::string::npos)
            << "seed " << seed << ": no notice after the terminal was given back (wait status " << status << ")";
    }
}

// SIGTERM while the report is up: the report still reaches the scrollback before the
// process dies of the signal.
TEST(TerminalGame, ReportIsPrintedBeforeTheProcessDiesOfSigterm) {
    EmulatedTerminal terminal;
    terminal.Start(ZIRK_BINARY);
    ASSERT_TRUE(terminal.WaitFor([&] { return WellShown(terminal); }, 5000));
    terminal.Send("\x1b[B");  // Down held: every piece locks at once, and the well fills
    ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Shows(U"ZIRK Game Over"); }, 30000));
    terminal.Signal(SIGTERM);
    const int status = terminal.WaitForEnd(5000);
    EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "wait status " << status;
    EXPECT_FALSE(terminal.AlternateScreen());
    const std::string& output = terminal.Output();
    const size_t leave = output.rfind("\x1b[?1049l");
    ASSERT_NE(leave, std::string::npos);
    EXPECT_NE(output.find("Medal COmbo:", leave), std::string::npos) << "no report after the terminal was given back";
}

// The reports printed once the terminal was given back, in order, each from "Grade:" to
// its last line, with the terminal's line ends made plain.
std::vector<std::string> PrintedReports(const std::string& output) {
    const size_t leave = output.rfind("\x1b[?1049l");
    std::string text = leave == std::string::npos ? "" : output.substr(leave);
    std::erase(text, '\r');
    std::vector<std::string> reports;
    for (size_t start = text.find("Grade:"); start != std::string::npos; start = text.find("Grade:", start)) {
        const size_t last = text.find("Medal COmbo:", start);
        if (last == std::string::npos) break;
        const size_t end = text.find('\n', last);
        if (end == std::string::npos) break;
        reports.push_back(text.substr(start, end + 1 - start));
        start = end;
    }
    return reports;
}

std::string ReadFile(const std::string& path) {
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char bytes[4096];
        for (size_t count; (count = std::fread(bytes, 1, sizeof bytes, file)) > 0;) text.append(bytes, count);
        std::fclose(file);
    }
    return text;
}

// zirk-sim's standard output for a script, and its exit status.
std::string Simulate(const std::string& arguments, int& status) {
    const std::string command = std::string(ZIRK_SIM_BINARY) + " " + arguments + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char bytes[4096];
    for (size_t count; (count = std::fread(bytes, 1, sizeof bytes, pipe)) > 0;) out.append(bytes, count);
    const int wait = pclose(pipe);
    status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    return out;
}

// A scratch file name for one test.
std::string ScratchPath(const char* name) {
    return (std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zirk-e2e-" +
            std::to_string(getpid()) + "-" + name);
}

// However a game ends before its top-out, its report is printed once the terminal is back.
TEST(TerminalGame, AGameEndedEarlyPrintsItsReport) {
    const struct {
        const char* What;
        std::function<void(EmulatedTerminal&)> End;
        bool Signalled;
    } cases[] = {
        {"Escape", [](EmulatedTerminal& terminal) { terminal.Send("\x1b[27u"); }, false},
        {"SIGTERM", [](EmulatedTerminal& terminal) { terminal.Signal(SIGTERM); }, true},
        {"SIGHUP", [](EmulatedTerminal& terminal) { terminal.Signal(SIGHUP); }, true},
    };
    for (const auto& c : cases) {
        EmulatedTerminal terminal;
        terminal.Start(ZIRK_BINARY);
        ASSERT_TRUE(terminal.WaitFor([&] { return PieceLeft(terminal) >= 0; }, 10000)) << c.What;
        c.End(terminal);
        const int status = terminal.WaitForEnd(5000);
        ASSERT_NE(status, -1) << c.What;
        EXPECT_EQ(WIFSIGNALED(status), c.Signalled) << c.What;
        const std::vector<std::string> reports = PrintedReports(terminal.Output());
        ASSERT_EQ(reports.size(), 1u) << c.What;
        EXPECT_TRUE(reports[0].starts_with("Grade:\t\t 9\nLevel:\t\t")) << c.What << ": " << reports[0];
    }
}

// A key typed while the game still waits for the terminal's answers to its queries counts:
// an Escape ends the game at its first frame, a pause key starts it paused.
TEST(TerminalGame, KeysTypedWhileTheTerminalIsAskedAreKept) {
    const struct {
        const char* What;
        const char* Key;
        bool Ends;
    } cases[] = {{"Escape", "\x1b", true}, {"p", "p", false}};
    for (const auto& c : cases) {
        EmulatedTerminal terminal(false);
        terminal.Start(ZIRK_BINARY);
        ASSERT_TRUE(terminal.HoldOutputUntil("\x1b[c", 10000)) << c.What << ": no attributes query";
        terminal.Send(c.Key);
        // Long enough for a lone Escape to be known as one before the answer comes.
        usleep(200 * 1000);
        terminal.ReleaseHeldOutput();
        if (c.Ends) {
            EXPECT_EQ(terminal.WaitForExit(5000), 0) << c.What << ": the game did not end";
        } else {
            EXPECT_TRUE(terminal.WaitFor([&] { return terminal.Title().find("Paused") != std::string::npos; }, 5000))
                << c.What << ": title " << terminal.Title();
        }
    }
}

// Enter after the report starts another game in the same terminal, from its intro, without
// giving the terminal back in between; each game's report is printed at the end, in order.
TEST(TerminalGame, EnterAfterTheReportPlaysAgain) {
    EmulatedTerminal terminal;
    terminal.Start(ZIRK_BINARY);
    ASSERT_TRUE(terminal.WaitFor([&] { return WellShown(terminal); }, 5000));
    terminal.Send("\x1b[B");  // Down held: the well fills
    ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Shows(U"ZIRK Game Over"); }, 30000));
    EXPECT_TRUE(terminal.Shows(U"Enter or Space: play again   Escape: quit"));
    terminal.Send("\x1b[1;1:3B\x1b[13u");
    ASSERT_TRUE(terminal.WaitFor([&] { return terminal.RowWithSpaced(U"READY") >= 0; }, 5000)) << "no intro";
    EXPECT_FALSE(terminal.Shows(U"ZIRK Game Over"));
    EXPECT_FALSE(BlockAtLeftWall(terminal));
    terminal.Send("\x1b[27u");
    EXPECT_EQ(terminal.WaitForExit(5000), 0);

    const std::string& output = terminal.Output();
    EXPECT_EQ(output.find("\x1b[?1049l"), output.rfind("\x1b[?1049l")) << "the terminal was given back between games";
    const std::vector<std::string> reports = PrintedReports(output);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0], reports[1]);
    EXPECT_NE(reports[1].find("Level:\t\t0\n"), std::string::npos) << "the second game was left in its intro";
}

// A game played with taps until it tops out, recorded: zirk-sim and the terminal's replay
// both end it with the report the player saw. Game keys typed during the replay change nothing.
TEST(TerminalGame, RecordedGameReplaysToTheSameReport) {
    const std::string file = ScratchPath("recorded.keys");
    std::vector<std::string> played;
    {
        EmulatedTerminal terminal;
        terminal.Start(ZIRK_BINARY, {"--record", file});
        ASSERT_TRUE(terminal.WaitFor([&] { return PieceLeft(terminal) >= 0; }, 10000));
        for (const char* tap : {"\x1b[D\x1b[1;1:3D", "\x1b[97u\x1b[97;1:3u", "\x1b[C\x1b[1;1:3C", "\x1b[115u\x1b[115;1:3u"}) {
            terminal.Send(tap);
            terminal.WaitFor([] { return false; }, 150);
        }
        terminal.Send("\x1b[B");
        ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Shows(U"ZIRK Game Over"); }, 30000));
        EXPECT_TRUE(terminal.Shows(U"Escape: quit")) << "a recorded run may play again";
        terminal.Send("\x1b[1;1:3B\x1b[27u");
        EXPECT_EQ(terminal.WaitForExit(5000), 0);
        played = PrintedReports(terminal.Output());
        ASSERT_EQ(played.size(), 1u);
    }
    const std::string script = ReadFile(file);
    EXPECT_TRUE(script.starts_with("# seed ")) << script.substr(0, 40);
    EXPECT_TRUE(script.ends_with("\n"));
    EXPECT_NE(script.find(" 10 "), std::string::npos) << "the Left tap is not a frame of its own";

    int status = 0;
    EXPECT_EQ(Simulate(file + " --dump report", status), played[0]);
    EXPECT_EQ(status, 0);

    EmulatedTerminal viewer;
    viewer.Start(ZIRK_BINARY, {"--replay", file});
    ASSERT_TRUE(viewer.WaitFor([&] { return PieceLeft(viewer) >= 0; }, 10000));
    viewer.Send("\x1b[97u\x1b[97;1:3u");
    ASSERT_TRUE(viewer.WaitFor([&] { return viewer.Shows(U"ZIRK Game Over"); }, 30000));
    viewer.Send("\x1b[13u");
    EXPECT_EQ(viewer.WaitForExit(5000), 0);
    EXPECT_EQ(PrintedReports(viewer.Output()), played);
    std::remove(file.c_str());
}

// The record is whole however the game ends: by a stop signal at the end of its frame, by a
// fatal one from its handler, and not at all by SIGINT, which the game ignores.
TEST(TerminalGame, RecordIsCompleteOnEveryWayOut) {
    const struct {
        const char* What;
        int Signal;
        bool EndsIt;
    } cases[] = {
        {"SIGTERM", SIGTERM, true}, {"SIGHUP", SIGHUP, true}, {"SIGINT, then Escape", SIGINT, false},
        {"SIGUSR1", SIGUSR1, true}, {"SIGSEGV", SIGSEGV, true},
    };
    for (const auto& c : cases) {
        const std::string file = ScratchPath("signalled.keys");
        EmulatedTerminal terminal;
        terminal.Start(ZIRK_BINARY, {"--record", file});
        ASSERT_TRUE(terminal.WaitFor([&] { return PieceLeft(terminal) >= 0; }, 10000)) << c.What;
        terminal.Send("\x1b[D");  // Left held from here on: a run that grows
        terminal.WaitFor([] { return false; }, 300);
        terminal.Signal(c.Signal);
        if (!c.EndsIt) {
            EXPECT_EQ(terminal.WaitForEnd(300), -1) << c.What;
            terminal.Send("\x1b[27u");
        }
        const int status = terminal.WaitForEnd(5000);
        ASSERT_NE(status, -1) << c.What;
        EXPECT_EQ(WIFSIGNALED(status), c.EndsIt) << c.What;
        const std::string script = ReadFile(file);
        EXPECT_TRUE(script.starts_with("# seed ")) << c.What;
        EXPECT_TRUE(script.ends_with("\n")) << c.What;
        EXPECT_NE(script.find(" 10*"), std::string::npos) << c.What << ": no run of Left";
        EXPECT_EQ(script.find("esc") != std::string::npos, !c.EndsIt) << c.What;
        int simStatus = 0;
        const std::string state = Simulate(file, simStatus);
        EXPECT_EQ(simStatus, 0) << c.What << ": " << state;
        std::remove(file.c_str());
    }
}

// Focus reports as fast as the terminal can send them: each asks for the whole screen
// again, but no more than one repaint a frame is ever drawn.
TEST(TerminalGame, AFloodOfFocusReportsRepaintsAtMostOnceAFrame) {
    const std::string file = ScratchPath("focus.keys");
    EmulatedTerminal terminal;
    terminal.Start(ZIRK_BINARY, {"--record", file});
    ASSERT_TRUE(terminal.WaitFor([&] { return PieceLeft(terminal) >= 0; }, 10000));
    const size_t floodStart = terminal.Output().size();
    std::string reports;
    for (int i = 0; i < 64; ++i) reports += "\x1b[I";
    terminal.WaitFor(
        [&] {
            terminal.Send(reports);
            return false;
        },
        1000);
    // A frame looks at eight events: an Escape behind the reports still waiting may be dropped.
    int status = -1;
    for (int i = 0; i < 100 && status == -1; ++i) {
        terminal.Send("\x1b[27u");
        status = terminal.WaitForEnd(100);
    }
    ASSERT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    const std::string& output = terminal.Output();
    size_t repaints = 0;
    for (size_t at = output.find("\x1b[2J", floodStart); at != std::string::npos; at = output.find("\x1b[2J", at + 1)) {
        ++repaints;
    }
    const std::string state = Simulate(file + " --dump state", status);
    const size_t framesAt = state.find("{\"frames\":");
    ASSERT_EQ(framesAt, 0u) << state;
    const long frames = std::stol(state.substr(11));
    EXPECT_GT(repaints, 0u) << "a focus report brought no repaint";
    EXPECT_LE(repaints, static_cast<size_t>(frames)) << frames << " frames";
    std::remove(file.c_str());
}

// A terminal that has stopped reading: the game's output fills it and its writes wait. A
// SIGTERM still ends the game at once, with its record complete.
TEST(TerminalGame, SigtermEndsAGameWhoseTerminalReadsNothing) {
    const std::string file = ScratchPath("undrained.keys");
    EmulatedTerminal terminal(false);
    terminal.Start(ZIRK_BINARY, {"--record", file});
    ASSERT_TRUE(terminal.WaitFor([&] { return PieceLeft(terminal) >= 0; }, 10000));
    // Focus reports each bring a whole repaint, which soon fills what the terminal holds.
    for (int i = 0; i < 40; ++i) {
        terminal.Send("\x1b[I");
        usleep(10000);
    }
    EXPECT_EQ(terminal.WaitForEndUnread(300), -1) << "the game ended before the signal";
    terminal.Signal(SIGTERM);
    // About 0.3 s on a quiet machine; the margin is for a loaded one.
    const int status = terminal.WaitForEndUnread(3000);
    ASSERT_NE(status, -1) << "still running: the game waits for a terminal that reads nothing";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "wait status " << status;
    const std::string script = ReadFile(file);
    EXPECT_TRUE(script.starts_with("# seed ")) << script.substr(0, 40);
    EXPECT_TRUE(script.ends_with("\n"));
    int simStatus = 0;
    const std::string state = Simulate(file, simStatus);
    EXPECT_EQ(simStatus, 0) << state;
    std::remove(file.c_str());
}

// A practice game shows its settings outside the grid, in the panel and the title, and its
// record names them on the seed line, from which zirk-sim plays the same game to its report.
TEST(TerminalGame, PracticeShowsOutsideTheGridAndIsRecorded) {
    constexpr int Wide = 130;
    constexpr int PanelLeft = 17, PanelWidth = 16;
    const std::string file = ScratchPath("practice.keys");
    std::string played;
    {
        EmulatedTerminal terminal(true, Wide);
        terminal.Start(ZIRK_BINARY, {"--practice", "visible,from=500", "--record", file});
        ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Shows(U"PRACTICE"); }, 10000));
        EXPECT_TRUE(terminal.WaitFor([&] { return terminal.Title().find("PRACTICE visible from 500") != std::string::npos; }, 2000))
            << terminal.Title();
        EXPECT_EQ(TextAt(terminal, PanelLeft, 0, PanelWidth), "PRACTICE");
        EXPECT_EQ(TextAt(terminal, PanelLeft, 1, PanelWidth), "visible");
        EXPECT_EQ(TextAt(terminal, PanelLeft, 2, PanelWidth), "from 500");
        EXPECT_TRUE(terminal.WaitFor([&] { return TextAt(terminal, PanelLeft, 7, PanelWidth).starts_with("50"); }, 5000))
            << TextAt(terminal, PanelLeft, 7, PanelWidth);
        terminal.Send("\x1b[B");  // Down held until the stack tops out
        ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Shows(U"ZIRK Game Over"); }, 30000));
        terminal.Send("\x1b[1;1:3B\x1b[27u");  // Escape: a recorded run offers another game
        EXPECT_EQ(terminal.WaitForExit(5000), 0);
        const std::vector<std::string> reports = PrintedReports(terminal.Output());
        ASSERT_EQ(reports.size(), 1u);
        played = reports[0];
    }
    const std::string script = ReadFile(file);
    EXPECT_TRUE(script.starts_with("# seed ")) << script.substr(0, 60);
    EXPECT_NE(script.substr(0, script.find('\n')).find(", practice visible from 500"), std::string::npos)
        << script.substr(0, 60);
    int status = 0;
    EXPECT_EQ(Simulate(file + " --dump report", status), played);
    EXPECT_EQ(status, 0);

    // The replay is the practice game its record names, to the same report.
    EmulatedTerminal viewer(true, Wide);
    viewer.Start(ZIRK_BINARY, {"--replay", file});
    // The panel's top rows are the viewer's while watching: the title names the practice.
    ASSERT_TRUE(viewer.WaitFor([&] { return viewer.Title().find("PRACTICE visible from 500") != std::string::npos; }, 10000))
        << viewer.Title();
    ASSERT_TRUE(viewer.WaitFor([&] { return viewer.Shows(U"ZIRK Game Over"); }, 30000));
    viewer.Send("\x1b[13u");
    EXPECT_EQ(viewer.WaitForExit(5000), 0);
    EXPECT_EQ(PrintedReports(viewer.Output()), std::vector<std::string>{played});
    std::remove(file.c_str());
}

// A record that cannot be written is said at its first write, outside the grid, with the
// file's whole name; the game goes on, and the end says it once more with status 1.
TEST(TerminalGame, ARecordThatCannotBeWrittenIsShownAtOnce) {
    constexpr int Wide = 130;
    constexpr int PanelLeft = 17, PanelWidth = 16;
    EmulatedTerminal terminal(true, Wide);
    terminal.Start(ZIRK_BINARY, {"--record", "/dev/full"});
    ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Shows(U"LEVEL"); }, 10000));
    const std::string said = "the record \"/dev/full\" cannot be written: No space left on device; the game goes on unrecorded";
    EXPECT_TRUE(terminal.WaitFor([&] { return terminal.Title().find(said) != std::string::npos; }, 1000)) << terminal.Title();
    EXPECT_TRUE(terminal.WaitFor([&] { return TextAt(terminal, PanelLeft, 4, PanelWidth) == "RECORD FAILED"; }, 1000));
    const std::string time = TextAt(terminal, PanelLeft, 10, PanelWidth);
    EXPECT_TRUE(terminal.WaitFor([&] { return TextAt(terminal, PanelLeft, 10, PanelWidth) != time; }, 3000))
        << "the game goes on";
    terminal.Send("\x1b[27u");
    EXPECT_EQ(terminal.WaitForExit(5000), 1);
    EXPECT_NE(terminal.Output().find("zirk: the record \"/dev/full\" could not be written whole: No space left on device"),
              std::string::npos);
}

// A file that cannot be written or read, or is no key script, stops the game before the
// terminal is touched: one line and status 2.
TEST(TerminalGame, BadFilesLeaveTheTerminalUntouched) {
    const std::string notAScript = ScratchPath("bad.keys");
    if (std::FILE* bad = std::fopen(notAScript.c_str(), "w")) {
        std::fputs("# seed 1\n00 zz\n", bad);
        std::fclose(bad);
    }
    const std::string damagedSeed = ScratchPath("damaged.keys");
    if (std::FILE* bad = std::fopen(damagedSeed.c_str(), "w")) {
        std::fputs("# seed abc\n00\n", bad);
        std::fclose(bad);
    }
    const std::string extraSeed = ScratchPath("seed.keys");
    if (std::FILE* bad = std::fopen(extraSeed.c_str(), "w")) {
        std::fputs("# seed 1991 004\n00\n", bad);
        std::fclose(bad);
    }
    const struct {
        std::vector<std::string> Arguments;
        std::string Line;
    } cases[] = {
        {{"--record", "/nonexistent/zirk.keys"},
         "zirk: cannot write record \"/nonexistent/zirk.keys\": No such file or directory"},
        {{"--replay", "/nonexistent/zirk.keys"},
         "zirk: cannot read script \"/nonexistent/zirk.keys\": No such file or directory"},
        {{"--replay", notAScript},
         "zirk: script \"" + notAScript + "\", line 2: bad token \"zz\": expected HH, HH*N, esc or esc:HH"},
        {{"--replay", damagedSeed},
         "zirk: script \"" + damagedSeed + "\", line 1: bad seed line \"# seed abc\": expected \"# seed N\", N a "
         "number from 0 to 4294967295"},
        {{"--replay", extraSeed},
         "zirk: script \"" + extraSeed + "\", line 1: bad seed line \"# seed 1991 004\": after the number only the "
         "line's end or a comma and any text"},
    };
    for (const auto& c : cases) {
        EmulatedTerminal terminal;
        const termios before = terminal.Modes();
        terminal.Start(ZIRK_BINARY, c.Arguments);
        EXPECT_EQ(terminal.WaitForExit(5000), 2) << c.Line;
        std::string output = terminal.Output();
        std::erase(output, '\r');
        EXPECT_EQ(output, c.Line + "\n");
        EXPECT_TRUE(SameModes(terminal.Modes(), before)) << c.Line;
    }
    std::remove(notAScript.c_str());
    std::remove(damagedSeed.c_str());
}

// Everything a pipe reads until its writers are gone.
std::string ReadToEnd(int descriptor) {
    std::string text;
    char bytes[256];
    for (ssize_t count; (count = read(descriptor, bytes, sizeof bytes)) > 0;) text.append(bytes, size_t(count));
    return text;
}

// Without a terminal the game answers only its command line, and refuses to start.
TEST(TerminalGame, CommandLineWithoutATerminal) {
    const struct {
        std::vector<const char*> arguments;
        int status;
        std::string out;  // standard output, whole, or its start when it ends in "..."
        std::string err;  // standard error, whole
    } cases[] = {
        {{}, 1, "", "zirk: standard input and output must be a terminal\n"},
        {{"--no-panel"}, 1, "", "zirk: standard input and output must be a terminal\n"},
        {{"--version"}, 0, "zirk " ZIRK_VERSION "\n", ""},
        {{"--help"}, 0, "Usage: zirk [--record FILE | --replay FILE|best|last|N] [--practice SETTINGS]\n            [--panel | --no-panel]\n...", ""},
        {{"--practice", "visible,from=500"}, 1, "", "zirk: standard input and output must be a terminal\n"},
        {{"--practice", "from=150"}, 2, "",
         "zirk: --practice: practice level \"150\": it must be one of 100, 200, ..., 900 (see zirk --help)\n"},
        {{"--practice", "from=1000"}, 2, "",
         "zirk: --practice: practice level \"1000\": it must be one of 100, 200, ..., 900 (see zirk --help)\n"},
        {{"--practice", "hidden"}, 2, "",
         "zirk: --practice: unknown practice setting \"hidden\": expected visible, from=L or both joined by a "
         "comma (see zirk --help)\n"},
        {{"--practice"}, 2, "", "zirk: --practice needs its settings (see zirk --help)\n"},
        {{"--practice", "visible", "--practice", "from=100"}, 2, "", "zirk: --practice given twice (see zirk --help)\n"},
        {{"--replay", "a", "--practice", "visible"}, 2, "",
         "zirk: --practice and --replay cannot be used together: a record names its own settings (see zirk --help)\n"},
        {{"--versio"}, 2, "", "zirk: unknown argument \"--versio\" (see zirk --help)\n"},
        {{"--version", "--help"}, 2, "", "zirk: --version takes no other argument (see zirk --help)\n"},
        {{"--no-panel", "--help"}, 2, "", "zirk: --help takes no other argument (see zirk --help)\n"},
        {{"--panel"}, 1, "", "zirk: standard input and output must be a terminal\n"},
        {{"--panel", "--no-panel"}, 2, "", "zirk: --panel and --no-panel cannot be used together (see zirk --help)\n"},
        {{"--no-panel", "--panel"}, 2, "", "zirk: --panel and --no-panel cannot be used together (see zirk --help)\n"},
        {{"--record"}, 2, "", "zirk: --record needs a file (see zirk --help)\n"},
        {{"--record", "a", "--replay", "b"}, 2, "", "zirk: --record and --replay cannot be used together (see zirk --help)\n"},
        {{"--replay", "a", "--replay", "b"}, 2, "", "zirk: --replay given twice (see zirk --help)\n"},
        {{"--replay", "/nonexistent/x"}, 2, "", "zirk: cannot read script \"/nonexistent/x\": No such file or directory\n"},
        {{"--record", "\x1b[31m"}, 1, "", "zirk: standard input and output must be a terminal\n"},
        // The test's data folder holds no game.
        {{"--scores"}, 0, "No games kept yet: play one, and it is kept here.\n", ""},
        {{"--rebuild-results"}, 0, "Results of 0 games made again from ...", ""},
        {{"--scores", "--no-panel"}, 2, "", "zirk: --scores takes no other argument (see zirk --help)\n"},
        {{"--stats"}, 0, "No games kept yet: play one, and it is kept here.\n", ""},
        {{"--stats", "--scores"}, 2, "", "zirk: --stats takes no other argument (see zirk --help)\n"},
        {{"--replay", "last"}, 2, "", "zirk: no game has been kept yet\n"},
    };
    for (const auto& c : cases) {
        std::string shown = c.arguments.empty() ? "(none)" : "";
        for (const char* argument : c.arguments) shown += std::string(argument) + " ";
        int outPipe[2], errorPipe[2];
        ASSERT_EQ(pipe(outPipe), 0);
        ASSERT_EQ(pipe(errorPipe), 0);
        std::vector<const char*> argv{ZIRK_BINARY};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        argv.push_back(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(outPipe[1], 1);
            dup2(errorPipe[1], 2);
            setenv("ZIRK_DATA_DIR", TestDataFolder().c_str(), 1);
            execv(ZIRK_BINARY, const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        close(outPipe[1]);
        close(errorPipe[1]);
        const std::string out = ReadToEnd(outPipe[0]);
        const std::string err = ReadToEnd(errorPipe[0]);
        close(outPipe[0]);
        close(errorPipe[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << shown;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << shown;
        if (c.out.ends_with("...")) {
            EXPECT_TRUE(out.starts_with(c.out.substr(0, c.out.size() - 3))) << shown << " gave: " << out;
        } else {
            EXPECT_EQ(out, c.out) << shown;
        }
        EXPECT_EQ(err, c.err) << shown;
    }
}

}  // namespace

// The grid zirk-sim prints for a file at a frame, cell by cell as GridAt reads the terminal:
// a console colour index becomes the terminal's (red and blue swap places).
std::vector<uint32_t> SimulatedGrid(const std::string& file, uint32_t frame) {
    int status = 0;
    const std::string dump = Simulate(file + " --frames " + std::to_string(frame) + " --dump screen", status);
    std::vector<uint32_t> characters;
    size_t at = 0;
    for (int row = 0; row < Rows; ++row) {
        const size_t end = dump.find('\n', at);
        for (size_t i = at; i < end;) {
            const unsigned char lead = static_cast<unsigned char>(dump[i]);
            const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            uint32_t code = length == 1 ? lead : lead & (0xFFu >> (length + 1));
            for (size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(dump[i + k]) & 0x3Fu);
            characters.push_back(code);
            i += length;
        }
        at = end + 1;
    }
    at += 1;  // the empty line
    const auto ansi = [](uint32_t console) { return (console & 1) << 2 | (console & 2) | (console & 4) >> 2 | (console & 8); };
    std::vector<uint32_t> cells;
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const uint32_t attribute = static_cast<uint32_t>(std::stoul(dump.substr(at + 2 * size_t(column), 2), nullptr, 16));
            const uint32_t c = characters.at(size_t(row * Columns + column));
            cells.push_back((c == 0 ? U' ' : c) << 16 | ansi(attribute & 0x0F) << 8 | ansi(attribute >> 4));
        }
        at += 2 * Columns + 1;
    }
    return cells;
}

// A recorded game watched in a wide terminal: after any sequence of the viewer's keys the grid
// is what zirk-sim prints for the frame the panel's status names, and the game keys do nothing.
TEST(TerminalViewer, EverySeekShowsZirkSimsGridForTheFrameItsStatusNames) {
    constexpr int Wide = Columns + 16;
    constexpr int GridLeft = 16;
    constexpr int StatusRow = 0;  // REPLAY and the speed, then the clocks and the frame
    const std::string file = ZIRK_WATCHED_GAME;
    EmulatedTerminal terminal(true, Wide);
    terminal.Start(ZIRK_BINARY, {"--replay", file});
    const auto status = [&](int line) { return TextAt(terminal, 0, StatusRow + line, 16); };
    ASSERT_TRUE(terminal.WaitFor([&] { return status(0).starts_with("REPLAY"); }, 10000));
    const auto frameNamed = [&] {
        const std::string text = status(3);
        return text.starts_with("frame ") ? static_cast<uint32_t>(std::stoul(text.substr(6))) : 0u;
    };
    const auto tap = [&](const std::string& press, const std::string& release) {
        terminal.Send(press + release);
        terminal.WaitFor([] { return false; }, 100);
    };
    const std::string end = "\x1b[1;1F", endUp = "\x1b[1;1:3F";
    const std::string home = "\x1b[1;1H", homeUp = "\x1b[1;1:3H";
    const std::string right = "\x1b[C", rightUp = "\x1b[1;1:3C";
    const std::string left = "\x1b[D", leftUp = "\x1b[1;1:3D";
    const std::string step = "\x1b[46u", stepUp = "\x1b[46;1:3u";
    const struct {
        const char* What;
        std::vector<std::pair<std::string, std::string>> Taps;
        uint32_t Frame;
    } sequences[] = {
        {"End", {{end, endUp}}, 3557},
        {"Home, Right three times, '.' twice",
         {{home, homeUp}, {right, rightUp}, {right, rightUp}, {right, rightUp}, {step, stepUp}, {step, stepUp}}, 1803},
        {"Right twice, then Left, and the game keys", {{right, rightUp}, {right, rightUp}, {left, leftUp},
                                                      {"\x1b[97u", "\x1b[97;1:3u"}, {"\x1b[115u", "\x1b[115;1:3u"}}, 2403},
    };
    for (const auto& sequence : sequences) {
        for (const auto& [press, release] : sequence.Taps) tap(press, release);
        ASSERT_TRUE(terminal.WaitFor([&] { return status(0) == "REPLAY paused" && frameNamed() == sequence.Frame; }, 5000))
            << sequence.What << ": " << status(0) << ", " << status(3);
        const std::vector<uint32_t> expected = SimulatedGrid(file, sequence.Frame);
        EXPECT_TRUE(terminal.WaitFor([&] { return GridAt(terminal, GridLeft) == expected; }, 2000)) << sequence.What;
    }

    // Revealed, the hidden blocks show dimmed over the same grid, and hidden again it is the same.
    const std::vector<uint32_t> plain = GridAt(terminal, GridLeft);
    tap("\x1b[118u", "\x1b[118;1:3u");
    ASSERT_TRUE(terminal.WaitFor([&] { return status(5) == "hidden shown"; }, 2000));
    terminal.WaitFor([] { return false; }, 100);
    const std::vector<uint32_t> revealed = GridAt(terminal, GridLeft);
    int dimmed = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        if (revealed[i] == plain[i]) continue;
        EXPECT_EQ(revealed[i] >> 16, 0x2592u) << "cell " << i;
        ++dimmed;
    }
    EXPECT_GT(dimmed, 0);
    tap("\x1b[118u", "\x1b[118;1:3u");
    EXPECT_TRUE(terminal.WaitFor([&] { return GridAt(terminal, GridLeft) == plain; }, 2000));

    terminal.Send("\x1b[27u");
    EXPECT_EQ(terminal.WaitForExit(5000), 0);
}
