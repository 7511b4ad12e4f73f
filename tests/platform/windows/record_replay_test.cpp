/*
 * Checks the record and replay files through the Windows wide-character calls, and the
 * console-close handling that lets a record be finished. File tests write a record under a wide
 * name, read its exact bytes back, parse it again and compare error messages with the ones
 * ReadScriptFile gives. Close tests call OnConsoleControl from a thread of its own, as Windows
 * does for a control event, while the main thread runs or closes the host. Windows ends the
 * process once a close handler returns, so what matters is that it returns late enough.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "state/game_records.h"
#include "host/key_record.h"
#include "host/main_loop.h"
#include "host/program_run.h"
#include "host/running.h"
#include "script/key_script.h"
#include "script/script_file.h"
#include "platform/windows/record_file.h"
#include "platform/windows/replay_file.h"
#include "platform/windows/wide_name.h"
#include "platform/windows/windows_console_host.h"

namespace zirk {
namespace {

std::wstring TempPath(const wchar_t* name) {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    // GetTempPathW returns the length without the terminator and a path that ends in a backslash,
    // so the name is appended directly; the process id keeps two runs at once from sharing a file.
    return std::wstring(folder, length) + name + std::to_wstring(GetCurrentProcessId());
}

// Characters no narrow code page of the console holds together.
constexpr wchar_t WideName[] = L"zirk record \u00fc\u8a18\u0416 ";

TEST(ConsoleRecordFile, WritesTheRecordUnderItsWideNameAndTheReplayReadsItBack) {
    const std::wstring path = TempPath(WideName);
    {
        std::string error;
        ConsoleRecordFile file;
        ASSERT_TRUE(file.Open(path.c_str(), error)) << error;
        KeyRecord record(&ConsoleRecordFile::Write, &file);
        record.Begin({4294967295u});
        // Twenty equal frames fold into 10*20, and the Escape frame follows as esc:08, so the
        // replay has to count 20 + 1 = 21 frames.
        for (int i = 0; i < 20; ++i) record.AddFrame(0x10, false);
        record.AddFrame(0x08, true);
        ASSERT_TRUE(record.Finish());
    }
    std::FILE* read = _wfopen(path.c_str(), L"rb");
    ASSERT_NE(read, nullptr) << "no file under the wide name";
    char text[64] = {};
    const size_t length = std::fread(text, 1, sizeof text, read);
    std::fclose(read);
    EXPECT_EQ(std::string(text, length), "# seed 4294967295\n10*20 esc:08\n");

    KeyScript script;
    std::string error;
    ASSERT_TRUE(ReadReplayFile(path.c_str(), script, error)) << error;
    EXPECT_TRUE(script.HasSeed);
    EXPECT_EQ(script.Seed, 4294967295u);
    EXPECT_EQ(script.FrameCount, 21u);
    _wremove(path.c_str());
}

// zirk-sim's lines for the same files: a missing file, and a bad token in a file of a
// wide name (whose UTF-8 the message quotes byte by byte).
TEST(ReadReplayFile, RefusesWithTheLineZirkSimGives) {
    std::string error;
    KeyScript script;
    EXPECT_FALSE(ReadReplayFile(L"C:/no such folder/\u00fc.keys", script, error));
    // The u with umlaut, U+00FC, is the two bytes c3 bc in UTF-8, each quoted on its own.
    EXPECT_EQ(error, "cannot read script \"C:/no such folder/\\xc3\\xbc.keys\": No such file or directory");

    const std::wstring path = TempPath(WideName);
    std::FILE* file = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    std::fputs("# seed 3\n00*4 10\n20 zz 00\n", file);
    std::fclose(file);
    ASSERT_FALSE(ReadReplayFile(path.c_str(), script, error));
    std::string expected;
    // The same file under a narrow name of its own, read as zirk-sim reads it.
    const std::wstring narrowPath = TempPath(L"zirk-narrow-");
    ASSERT_TRUE(CopyFileW(path.c_str(), narrowPath.c_str(), FALSE));
    const std::string narrow = Utf8ForMessage(narrowPath.c_str());
    ASSERT_FALSE(ReadScriptFile(narrow, script, expected));
    const std::string narrowQuoted = QuotedForMessage(narrow);
    // The two messages differ only in the quoted path, so exchanging it gives the text expected
    // for the wide name.
    expected.replace(expected.find(narrowQuoted), narrowQuoted.size(), QuotedForMessage(Utf8ForMessage(path.c_str())));
    EXPECT_EQ(error, expected);
    EXPECT_NE(error.find("line 3: bad token \"zz\""), std::string::npos) << error;
    _wremove(path.c_str());
    _wremove(narrowPath.c_str());
}

TEST(ConsoleRecordFile, RefusesAFileItCannotWrite) {
    std::string error;
    ConsoleRecordFile file;
    EXPECT_FALSE(file.Open(L"C:/no such folder/\u00fc.keys", error));
    EXPECT_EQ(error, "cannot write record \"C:/no such folder/\\xc3\\xbc.keys\": No such file or directory");
}

TEST(ConsoleCloseHold, ACloseEventWaitsForCloseOnlyWhenRecording) {
    for (const bool hold : {false, true}) {
        ConsoleOptions options;
        options.HoldCloseUntilClosed = hold;
        WindowsConsoleHost host(std::move(options));
        host.Open();
        std::atomic<bool> returned{false};
        std::thread handler([&] {
            EXPECT_EQ(WindowsConsoleHost::OnConsoleControl(CTRL_CLOSE_EVENT), TRUE);
            returned = true;
        });
        // Time enough for a handler that does not hold to return; one that holds must still be
        // waiting afterwards.
        Sleep(300);
        EXPECT_EQ(returned.load(), !hold) << "hold " << hold;
        EXPECT_EQ(Running.load(), 0);
        // Close has to come before join: a holding handler returns only after it, and the other
        // order would never finish.
        host.Close();
        handler.join();
    }
    ResetGameGlobals();
}

bool AppendTo(void* context, const char* bytes, size_t count) {
    static_cast<std::string*>(context)->append(bytes, count);
    return true;
}

// A recorded game in step mode, its frame waiting for a console input event, when the
// console is closed: the frame is woken, and the handler returns once the record is whole.
TEST(ConsoleCloseHold, ACloseInStepModeEndsTheFrameAndTheRecordIsWholeFirst) {
    DWORD mode = 0;
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (GetConsoleMode(input, &mode) == 0) GTEST_SKIP() << "no console attached";
    FlushConsoleInputBuffer(input);
    INPUT_RECORD stepKey{};
    stepKey.EventType = KEY_EVENT;
    stepKey.Event.KeyEvent.bKeyDown = TRUE;
    stepKey.Event.KeyEvent.wVirtualKeyCode = 0x72;  // F3, taken by the first frame
    DWORD written = 0;
    WriteConsoleInputW(input, &stepKey, 1, &written);

    ResetGameGlobals();
    std::string text;
    KeyRecord record(&AppendTo, &text);
    ConsoleOptions options;
    options.HoldCloseUntilClosed = true;
    WindowsConsoleHost host(std::move(options));
    std::string textWhenHandlerReturned;
    std::thread handler([&] {
        // Half a second lets the first frame take F3, so the second is waiting for input when the
        // close arrives.
        Sleep(500);
        WindowsConsoleHost::OnConsoleControl(CTRL_CLOSE_EVENT);
        // Copied at the moment the handler returns, so a record finished any later would be caught
        // short below.
        textWhenHandlerReturned = text;
    });
    EXPECT_EQ(RunGameAsProgram(host, &record), 0);
    handler.join();

    const KeyScriptParse parse = ParseKeyScript(textWhenHandlerReturned);
    ASSERT_TRUE(parse.Ok) << parse.Error;
    EXPECT_EQ(parse.Script.Seed, TickSeed);
    EXPECT_EQ(parse.Script.FrameCount, FrameCounter);
    // The first frame took F3 and the second was the one woken, so at least two must be counted
    // and recorded.
    EXPECT_GE(FrameCounter, 2u);
    EXPECT_EQ(textWhenHandlerReturned.back(), '\n');
    ResetGameGlobals();
}

}  // namespace
}  // namespace zirk
