/*
 * Checks how console input and control events turn into changes of the program's state, without
 * needing a console. Control events go straight to the handler, which clears Running or leaves it.
 * Input records are built by hand and go through two steps: AddControlEvents collects them and
 * ApplyControlEvents acts on Running and BlockingInput. For a replay, AddViewerCommands turns the
 * same kind of records into a list of commands.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "host/running.h"
#include "platform/windows/console_events.h"
#include "platform/windows/windows_console_host.h"

namespace zirk {
namespace {

struct ControlCase {
    DWORD Event;
    uint8_t RunningAfter;
    BOOL Result;
};

TEST(OnConsoleControl, StopsOnCloseLogoffShutdownAndSwallowsTheRest) {
    // TRUE tells Windows that the event is handled, so Ctrl+C and Ctrl+Break do not end the
    // process. Logoff and shutdown clear Running but return FALSE, which passes them on to the
    // next handler. The bare numbers are codes without a named event here, and they change
    // nothing.
    const ControlCase cases[] = {
        {CTRL_C_EVENT, 1, TRUE},     {CTRL_BREAK_EVENT, 1, TRUE},   {3, 1, TRUE},
        {4, 1, TRUE},                {CTRL_CLOSE_EVENT, 0, TRUE},   {CTRL_LOGOFF_EVENT, 0, FALSE},
        {CTRL_SHUTDOWN_EVENT, 0, FALSE}, {7, 1, TRUE},              {0xFFFFFFFF, 1, TRUE},
    };
    for (const ControlCase& c : cases) {
        // Set again for each case, since a stopping event leaves it at 0.
        Running.store(1);
        EXPECT_EQ(WindowsConsoleHost::OnConsoleControl(c.Event), c.Result) << "event " << c.Event;
        EXPECT_EQ(Running.load(), c.RunningAfter) << "event " << c.Event;
    }
}

// The character defaults to 0 and is independent of the key code, so a case can make the two
// disagree, as Ctrl+[ does with code 0xDB and character 27.
INPUT_RECORD KeyEvent(WORD virtualKey, bool down, wchar_t character = 0) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
    record.Event.KeyEvent.uChar.UnicodeChar = character;
    return record;
}

// A mouse event whose bytes, read as a key event, would name Escape.
INPUT_RECORD MouseEventAliasingEscape() {
    INPUT_RECORD record{};
    record.EventType = MOUSE_EVENT;
    record.Event.MouseEvent.dwMousePosition = {EscapeKeyCode, EscapeKeyCode};
    return record;
}

// One batch of records with the state around it. Running starts at 1 in each case, while the
// waiting read starts as the case says.
struct EventsCase {
    const char* Name;
    std::vector<INPUT_RECORD> Records;
    bool BlockingBefore;
    uint8_t RunningAfter;
    bool BlockingAfter;
};

TEST(ConsoleControlEvents, ActOnVirtualKeyCodesInOrder) {
    // When F3 and F4 come in one batch the later one wins: F3 then F4 leaves the waiting read off,
    // F4 then F3 leaves it on. Presses and releases both count.
    const EventsCase cases[] = {
        {"escape down", {KeyEvent(0x1B, true, 0x1B)}, false, 0, false},
        {"escape up alone", {KeyEvent(0x1B, false)}, false, 0, false},
        {"escape with character 0", {KeyEvent(0x1B, true, 0)}, false, 0, false},
        {"ctrl+[ gives character 27 but is not escape", {KeyEvent(0xDB, true, 0x1B)}, false, 1, false},
        {"game keys are not program keys", {KeyEvent(0x41, true), KeyEvent(VK_LEFT, true)}, false, 1, false},
        {"mouse event ignored", {MouseEventAliasingEscape()}, false, 1, false},
        {"f3 then f4", {KeyEvent(0x72, true), KeyEvent(0x73, true)}, false, 1, false},
        {"f4 then f3", {KeyEvent(0x73, true), KeyEvent(0x72, true)}, false, 1, true},
        {"f3 release also switches", {KeyEvent(0x72, false)}, false, 1, true},
        {"f4 ends the waiting read", {KeyEvent(0x73, true)}, true, 1, false},
        {"nothing keeps the state", {}, true, 1, true},
    };
    for (const EventsCase& c : cases) {
        Running.store(1);
        BlockingInput = c.BlockingBefore;
        ControlEvents events;
        // An empty vector may give a null pointer here, with a count of 0.
        AddControlEvents(c.Records.data(), static_cast<uint32_t>(c.Records.size()), events);
        ApplyControlEvents(events);
        EXPECT_EQ(Running.load(), c.RunningAfter) << c.Name;
        EXPECT_EQ(BlockingInput, c.BlockingAfter) << c.Name;
    }
    // The last case leaves the waiting read on, which would make later tests that sample the
    // console block.
    BlockingInput = false;
}

// Watching a replay: each pressed key of the viewer's is its command, in order; releases,
// the game's turn keys and the mouse are nothing.
TEST(ConsoleViewerKeys, PressedKeysAreTheViewersCommandsInOrder) {
    using C = ViewerCommand;
    // Here only presses count, unlike the control keys above, where a release acts too.
    const struct {
        const char* Name;
        std::vector<INPUT_RECORD> Records;
        std::vector<ViewerCommand> Commands;
    } cases[] = {
        {"space, arrows, home, end",
         {KeyEvent(0x20, true), KeyEvent(VK_RIGHT, true), KeyEvent(VK_LEFT, true), KeyEvent(VK_UP, true),
          KeyEvent(VK_DOWN, true), KeyEvent(VK_HOME, true), KeyEvent(VK_END, true)},
         {C::PauseOrResume, C::Forward, C::Back, C::ForwardMinute, C::BackMinute, C::ToStart, C::ToEnd}},
        {"steps and reveal", {KeyEvent(0xBE, true, L'.'), KeyEvent(0xBC, true, L','), KeyEvent(0x56, true, L'v')},
         {C::StepForward, C::StepBack, C::Reveal}},
        {"speeds, on the top row and the number pad",
         {KeyEvent(0x31, true), KeyEvent(0x35, true), KeyEvent(0x63, true)},
         {C::QuarterSpeed, C::QuadrupleSpeed, C::NormalSpeed}},
        {"releases, turn keys and the mouse are nothing",
         {KeyEvent(0x20, false), KeyEvent(0x41, true), KeyEvent(0x53, true), MouseEventAliasingEscape()}, {}},
    };
    for (const auto& c : cases) {
        ViewerCommands commands;
        AddViewerCommands(c.Records.data(), static_cast<uint32_t>(c.Records.size()), commands);
        // Only the first Count entries are filled, so the comparison covers both their number and
        // their order.
        EXPECT_EQ(std::vector<ViewerCommand>(commands.Commands, commands.Commands + commands.Count), c.Commands)
            << c.Name;
    }
}

}  // namespace
}  // namespace zirk
