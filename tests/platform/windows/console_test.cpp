/*
 * Drives WindowsConsoleHost on the real console of the test process and reads the outcome back
 * through Win32 console calls. Input tests write key records into the console's queue, sample once
 * as a frame would, then look at Host.Keys, the globals Running and BlockingInput, and the records
 * left waiting. Screen tests read cells back, either from Host.Screen or from whichever buffer is
 * shown. The console and those globals outlive a test, so the fixture opens and closes the host
 * around each test body and resets BlockingInput.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host/console_host.h"
#include "host/control_events.h"
#include "host/main_loop.h"
#include "host/program_run.h"
#include "host/running.h"
#include "host/side_panel.h"
#include "platform/windows/window_fit.h"
#include "platform/windows/windows_console_host.h"
#include "render/screen_buffer.h"
#include "state/input_state.h"

namespace zirk {
namespace {

// GetConsoleMode fails on a handle that is no console, so input redirected from a file or pipe
// counts as having none, even if a console window exists.
bool HasConsole() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

// Host set up on the real console of the process, given back whatever happens.
class ConsoleTest : public ::testing::Test {
protected:
    // The order matters: ModeBefore must be read before Open sets the mode to 0, and the flush
    // drops keys typed earlier, which would otherwise take places among the eight records a sample
    // looks at.
    void SetUp() override {
        if (!HasConsole()) GTEST_SKIP() << "no console attached";
        Input = GetStdHandle(STD_INPUT_HANDLE);
        GetConsoleMode(Input, &ModeBefore);
        FlushConsoleInputBuffer(Input);
        BlockingInput = false;
        Host.Open();
    }
    // Googletest calls this for a skipped test too, so Close must also accept a host that was
    // never opened, and one that a test has already closed.
    void TearDown() override {
        Host.Close();
        // A BlockingInput left true would make the next test's first Sample wait for an input
        // event.
        BlockingInput = false;
    }

    void Queue(WORD virtualKey, bool down) {
        INPUT_RECORD record{};
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
        record.Event.KeyEvent.wRepeatCount = 1;
        record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
        DWORD written = 0;
        WriteConsoleInputW(Input, &record, 1, &written);
    }
    // As the main loop samples: the keys, then the control events' policy.
    void Sample() {
        Host.SampleKeys();
        ApplyControlEvents(Host.Controls);
    }
    DWORD Waiting() {
        DWORD count = 0;
        GetNumberOfConsoleInputEvents(Input, &count);
        return count;
    }

    HANDLE Input = nullptr;
    DWORD ModeBefore = 0;
    WindowsConsoleHost Host;
};

TEST(ConsoleWithout, OpenAndCloseLeaveNoHandleBehind) {
    if (HasConsole()) GTEST_SKIP() << "a console is attached";
    WindowsConsoleHost host;
    // Cleared first, so the 1 found below can only come from Open, even though no buffer was made.
    Running.store(0);
    host.Open();
    EXPECT_EQ(Running.load(), 1);
    EXPECT_EQ(host.Screen, nullptr);  // no terminal: the buffer cannot be made
    host.SampleKeys();
    host.Present(GameScreen);
    host.Close();
    host.Close();
}

TEST_F(ConsoleTest, OpenMakesAHiddenCursor80By50BufferAndTurnsInputProcessingOff) {
    ASSERT_NE(Host.Screen, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(Host.Screen, &info));
    EXPECT_EQ(info.dwSize.X, 80);
    EXPECT_EQ(info.dwSize.Y, 50);
    CONSOLE_CURSOR_INFO cursor{};
    ASSERT_TRUE(GetConsoleCursorInfo(Host.Screen, &cursor));
    EXPECT_FALSE(cursor.bVisible);
    // Starts at 1, so a failed GetConsoleMode cannot pass for the expected 0.
    DWORD mode = 1;
    GetConsoleMode(Input, &mode);
    EXPECT_EQ(mode, 0u);
    EXPECT_EQ(Running.load(), 1);
}

// What the host's one look at the window finds on a console that can be sized: no notice.
TEST_F(ConsoleTest, OpenLeavesAWindowThatShowsTheWholeGrid) {
    ASSERT_NE(Host.Screen, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(Host.Screen, &info));
    // Both edges of srWindow are inclusive: a full window runs from column 0 to 79, and 79 - 0 + 1
    // = 80.
    EXPECT_EQ(info.srWindow.Right - info.srWindow.Left + 1, 80);
    EXPECT_EQ(info.srWindow.Bottom - info.srWindow.Top + 1, 50);
    wchar_t notice[WindowNoticeCapacity];
    EXPECT_TRUE(WindowFitsGrid(info.srWindow, notice));
    EXPECT_EQ(Running.load(), 1);
}

TEST_F(ConsoleTest, CloseRestoresTheInputMode) {
    Host.Close();
    DWORD mode = 0;
    GetConsoleMode(Input, &mode);
    EXPECT_EQ(mode, ModeBefore);
}

// CONOUT$ always names the buffer on screen: a marked cell tells which one that is.
CHAR_INFO CellOnScreen() {
    // Opened anew on each call, since a handle stays with the buffer it was opened on while Open
    // and Close change which one is shown.
    HANDLE active = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    CHAR_INFO cell{};
    SMALL_RECT region = {0, 0, 0, 0};
    ReadConsoleOutputW(active, &cell, COORD{1, 1}, COORD{0, 0}, &region);
    CloseHandle(active);
    return cell;
}

void MarkTheScreenShown() {
    HANDLE shown = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
    CHAR_INFO marker{};
    marker.Char.UnicodeChar = L'#';
    marker.Attributes = 0x1E;
    SMALL_RECT region = {0, 0, 0, 0};
    ASSERT_TRUE(WriteConsoleOutputW(shown, &marker, COORD{1, 1}, COORD{0, 0}, &region));
    CloseHandle(shown);
}

TEST(ConsoleScreens, CloseBringsBackTheScreenShownBefore) {
    if (!HasConsole()) GTEST_SKIP() << "no console attached";
    ASSERT_NO_FATAL_FAILURE(MarkTheScreenShown());
    WindowsConsoleHost host;
    host.Open();
    EXPECT_EQ(CellOnScreen().Char.UnicodeChar, 0);  // the game's all-zero grid
    host.Close();
    const CHAR_INFO back = CellOnScreen();
    EXPECT_EQ(back.Char.UnicodeChar, L'#');
    EXPECT_EQ(back.Attributes, 0x1E);
}

// The real console under the game, with the third frame's Present failing.
class FailingConsoleHost final : public ConsoleHost {
public:
    void Open() override { Real.Open(); }
    void Close() override { Real.Close(); }
    uint32_t GetTickCount() override { return Real.GetTickCount(); }
    // With no wait and no key sampling the frames run at full speed and no key can end the game,
    // so the throw in Present is what ends it.
    void WaitForFrame() override {}
    void SampleKeys() override {}
    void Present(const ScreenBuffer& screen) override {
        // Counted before the comparison, so frames 1 and 2 are drawn, the third throws, and a
        // final count of 3 also shows that nothing was presented after the failure.
        if (++Presented == 3) throw std::runtime_error("console lost");
        Real.Present(screen);
    }
    void ShowReport(const char16_t*) override {}

    WindowsConsoleHost Real;
    int Presented = 0;
};

// --panel: a console 96 columns wide, the panel on the left as in the terminal, the grid
// after it.
TEST(ConsoleScreens, ThePanelIsLeftOfTheGrid) {
    if (!HasConsole()) GTEST_SKIP() << "no console attached";
    ConsoleOptions options;
    options.WidePanel = true;
    WindowsConsoleHost host(options);
    host.Open();
    ScreenBuffer screen{};
    for (CharInfo& cell : screen.Cells) cell = {u'g', 0x07};
    host.Present(screen);
    constexpr int Width = WindowsConsoleHost::WideColumns;
    static CHAR_INFO back[Width * ScreenRows];
    SMALL_RECT region = {0, 0, Width - 1, ScreenRows - 1};
    const bool read = ReadConsoleOutputW(host.Screen, back, COORD{Width, ScreenRows}, COORD{0, 0}, &region);
    // Closed before the assertion, which leaves the function when it fails, so the screen is given
    // back first.
    host.Close();
    ASSERT_TRUE(read);
    const CHAR_INFO* row = back + PanelRow::LevelLabel * Width;
    std::wstring label;
    for (int column = 1; column <= 5; ++column) label += row[column].Char.UnicodeChar;
    EXPECT_EQ(label, L"LEVEL");
    EXPECT_EQ(row[PanelColumns].Char.UnicodeChar, L'g') << "the grid's first column";
    EXPECT_EQ(row[Width - 1].Char.UnicodeChar, L'g') << "the grid's last column";
}

TEST(ConsoleScreens, AnErrorLeavingTheGameGivesTheScreenAndInputModeBack) {
    if (!HasConsole()) GTEST_SKIP() << "no console attached";
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD modeBefore = 0;
    GetConsoleMode(input, &modeBefore);
    ASSERT_NO_FATAL_FAILURE(MarkTheScreenShown());

    ResetGameGlobals();
    FailingConsoleHost host;
    // Exit code 1 stands for the exception: RunGameAsProgram has caught it and closed the host on
    // the way, which the marker and the input mode then show.
    EXPECT_EQ(RunGameAsProgram(host), 1);
    EXPECT_EQ(host.Presented, 3);
    EXPECT_EQ(CellOnScreen().Char.UnicodeChar, L'#');
    DWORD modeAfter = 0;
    GetConsoleMode(input, &modeAfter);
    EXPECT_EQ(modeAfter, modeBefore);
    ResetGameGlobals();
}

TEST_F(ConsoleTest, PresentWritesEveryCell) {
    ScreenBuffer screen{};
    for (int i = 0; i < ScreenCellCount; ++i) {
        // Characters repeat every 29 cells and attributes every 256; these share no factor, so a
        // pair comes back only after 29 * 256 = 7424 cells, more than the 4000 here. A cell
        // written to the wrong place is thus noticed.
        screen.Cells[i] = {static_cast<uint16_t>(0x2550 + i % 29), static_cast<uint16_t>(i % 256)};
    }
    Host.Present(screen);

    static CHAR_INFO back[ScreenCellCount];
    SMALL_RECT region = {0, 0, 79, 49};
    ASSERT_TRUE(ReadConsoleOutputW(Host.Screen, back, COORD{80, 50}, COORD{0, 0}, &region));
    for (int i = 0; i < ScreenCellCount; ++i) {
        ASSERT_EQ(back[i].Char.UnicodeChar, screen.Cells[i].Char) << "cell " << i;
        ASSERT_EQ(back[i].Attributes, screen.Cells[i].Attributes) << "cell " << i;
    }
}

TEST_F(ConsoleTest, OnlyTheFirstEightRecordsAreLookedAtAndTheQueueIsEmptied) {
    // Eight records fill what one sample looks at, so the Escape behind them is dropped without
    // effect and Running stays 1.
    for (int i = 0; i < 8; ++i) Queue('X', i % 2 == 0);
    Queue(VK_ESCAPE, true);
    Sample();
    EXPECT_EQ(Running.load(), 1);
    EXPECT_EQ(Waiting(), 0u);

    // Here Escape is the eighth record and is seen; even as a release it ends the game.
    for (int i = 0; i < 7; ++i) Queue('X', true);
    Queue(VK_ESCAPE, false);
    Sample();
    EXPECT_EQ(Running.load(), 0);
    EXPECT_EQ(Waiting(), 0u);
}

// A tap whose press and release both come between two samples is down in the next frame,
// once; a key held across samples by its events stays down until its release.
TEST_F(ConsoleTest, ATapBetweenSamplesIsDownForOneFrame) {
    Queue(VK_LEFT, true);
    Queue(VK_LEFT, false);
    Sample();
    EXPECT_EQ(Host.Keys[0], KeyBits::Left);
    Sample();
    EXPECT_EQ(Host.Keys[0], 0);

    Queue(VK_RIGHT, true);
    Sample();
    Queue(VK_RIGHT, true);  // the keyboard's repeat
    Sample();
    EXPECT_EQ(Host.Keys[0], KeyBits::Right);
    Queue(VK_RIGHT, false);
    Sample();
    EXPECT_EQ(Host.Keys[0], 0);
    EXPECT_EQ(Waiting(), 0u);
}

TEST_F(ConsoleTest, WaitingReadTakesQueuedEventsAndF4EndsIt) {
    Queue(0x72, true);
    Sample();
    EXPECT_TRUE(BlockingInput);

    Queue(0x73, true);  // already queued: the waiting read returns at once
    Sample();
    EXPECT_FALSE(BlockingInput);
    EXPECT_EQ(Waiting(), 0u);
}

}  // namespace
}  // namespace zirk
