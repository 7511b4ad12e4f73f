#include "platform/terminal/terminal_ownership.h"

#include <cstring>
#include <string>
#include <string_view>

#include <signal.h>
#include <unistd.h>

#include "render/screen_buffer.h"
#include "host/running.h"
#include "platform/terminal/escape_sequences.h"
#include "platform/terminal/terminal_signals.h"

namespace zirk {
namespace {

constexpr std::string_view GameTitle = "ZIRK Console \"20G Invisible Master Mode\"";
constexpr std::string_view StepModeTitle = " - step mode: a frame per key, F4 resumes";
constexpr std::string_view PausedTitle = " - Paused";
constexpr std::string_view TitleNotesSeparator = " - ";
// The take's sequences, the title with its notes and a resize request.
constexpr size_t TakeCapacity = 256 + TitleNotesSeparator.size() + TerminalOwnership::TitleNotesCapacity;

void AppendTo(char* buffer, size_t capacity, size_t& length, std::string_view bytes) {
    // Bytes that do not fit are left out whole, since half an escape sequence would garble what
    // follows it. length never passes capacity, so the subtraction cannot wrap.
    if (bytes.size() > capacity - length) return;
    std::memcpy(buffer + length, bytes.data(), bytes.size());
    length += bytes.size();
}

}  // namespace

TerminalOwnership::TerminalOwnership(TerminalWriter& output) : output_(output), out_(TakeCapacity) {}

bool TerminalOwnership::Begin(bool insideTmux) {
    insideTmux_ = insideTmux;
    // Fails when standard input is no terminal; TermiosSaved is not set then.
    if (tcgetattr(STDIN_FILENO, &TerminalRecord.SavedTermios) != 0) return false;
    TerminalRecord.TermiosSaved = 1;
    TerminalRecord.RestoreLength = 0;
    hold_ = TerminalHold::NotShown;
    // Installed only after the saved modes are complete, and before the terminal is changed.
    InstallSignalHandlers();

    rawTermios_ = TerminalRecord.SavedTermios;
    // Input mode 0: no echo, no line editing, no signals from Ctrl+C or Ctrl+Z.
    rawTermios_.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    rawTermios_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    rawTermios_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    rawTermios_.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    rawTermios_.c_cflag |= CS8;
    // A read returns as soon as one byte is there, with no timer; the waiting is left to poll.
    rawTermios_.c_cc[VMIN] = 1;
    rawTermios_.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &rawTermios_);
    return true;
}

void TerminalOwnership::SetCapabilities(bool kitty, bool synchronizedOutput) {
    kitty_ = kitty;
    synchronizedOutput_ = synchronizedOutput;
    // The reverse of Take.
    size_t length = 0;
    char* bytes = TerminalRecord.RestoreBytes;
    if (synchronizedOutput_) AppendTo(bytes, RestoreCapacity, length, Escapes::EndSynchronized);
    // Terminals with this protocol keep separate flags for the main and the alternate screen, so
    // the pop must come before leaving the alternate screen, just as Take pushes after entering
    // it.
    if (kitty_) AppendTo(bytes, RestoreCapacity, length, Escapes::PopKittyFlags);
    AppendTo(bytes, RestoreCapacity, length, Escapes::FocusEventsOff);
    AppendTo(bytes, RestoreCapacity, length, Escapes::ResetColours);
    AppendTo(bytes, RestoreCapacity, length, Escapes::ShowCursor);
    AppendTo(bytes, RestoreCapacity, length, Escapes::LeaveAlternateScreen);
    AppendTo(bytes, RestoreCapacity, length, Escapes::PopTitle);
    // Begin set this to 0, so until here the record offers no bytes to write.
    TerminalRecord.RestoreLength = static_cast<sig_atomic_t>(length);
}

void TerminalOwnership::NoteOriginalSize(uint16_t columns, uint16_t rows) {
    originalColumns_ = columns;
    originalRows_ = rows;
}

void TerminalOwnership::Take(bool askForSize, bool tooSmall, uint16_t columns, uint16_t rows) {
    tcsetattr(STDIN_FILENO, TCSANOW, &rawTermios_);
    out_.Clear();
    out_.Append(Escapes::PushTitle);
    AppendTitle();
    out_.Append(Escapes::EnterAlternateScreen);
    out_.Append(Escapes::HideCursor);
    out_.Append(Escapes::FocusEventsOn);
    if (kitty_) out_.Append(Escapes::PushKittyFlags);
    if (askForSize && tooSmall) {
        // Only the side that is short grows: a terminal wide enough but too low keeps its columns
        // and asks for ScreenRows.
        AppendResizeRequest(rows > ScreenRows ? rows : ScreenRows, columns > ScreenColumns ? columns : ScreenColumns,
                            out_);
        resizeAsked_ = true;
    }
    WriteOut();
    hold_ = TerminalHold::Ours;
}

void TerminalOwnership::AppendTitle() {
    out_.Append(Escapes::SetWindowTitle);
    out_.Append(GameTitle);
    if (titleNotesLength_ > 0) {
        out_.Append(TitleNotesSeparator);
        out_.Append(std::string_view(titleNotes_, titleNotesLength_));
    }
    // The grid must stay as the game draws it, so step mode shows itself in the title.
    if (BlockingInput) out_.Append(StepModeTitle);
    if (Paused) out_.Append(PausedTitle);
    out_.AppendByte(Escapes::EndTitle);
    // What the title now shows is remembered, so that ShowTitleIfChanged writes only when one of
    // these differs.
    titleStepping_ = BlockingInput;
    titlePaused_ = Paused;
    titleNotesChanged_ = false;
    viewerTitle_[0] = 0;  // the game's title again: a viewer's is written anew
}

void TerminalOwnership::SetTitleNotes(std::string_view notes) {
    titleNotesLength_ = 0;
    // No byte may end the title's sequence early or start another one.
    for (const char c : notes) {
        if (titleNotesLength_ == TitleNotesCapacity) break;
        const auto byte = static_cast<unsigned char>(c);
        // Works on bytes, not characters: a letter of two bytes in UTF-8 becomes two question
        // marks. Notes longer than TitleNotesCapacity are cut.
        titleNotes_[titleNotesLength_++] = byte >= 0x20 && byte < 0x7F ? c : '?';
    }
    titleNotesChanged_ = true;
}

void TerminalOwnership::ShowTitleIfChanged() {
    if (!Taken() || (BlockingInput == titleStepping_ && Paused == titlePaused_ && !titleNotesChanged_)) return;
    out_.Clear();
    AppendTitle();
    WriteOut();
}

void TerminalOwnership::ShowViewerTitle(const char16_t* title) {
    // Compares and copies the full ViewerTitleCapacity units, so title must point to an array of
    // that size, not just to a shorter string with its zero.
    if (!Taken() || std::char_traits<char16_t>::compare(title, viewerTitle_, ViewerTitleCapacity) == 0) return;
    std::char_traits<char16_t>::copy(viewerTitle_, title, ViewerTitleCapacity);
    out_.Clear();
    out_.Append(Escapes::SetWindowTitle);
    for (const char16_t* unit = title; *unit != 0; ++unit) out_.AppendUtf8(*unit);
    out_.AppendByte(Escapes::EndTitle);
    WriteOut();
}

void TerminalOwnership::GiveBack() { GiveBack(TerminalRecord.SavedTermios); }

void TerminalOwnership::GiveBack(const termios& modes) {
    if (!Taken()) return;
    hold_ = TerminalHold::NotShown;
    output_.Write(TerminalRecord.RestoreBytes, static_cast<size_t>(TerminalRecord.RestoreLength));
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &modes);
}

void TerminalOwnership::StopUntilContinued() {
    GiveBack();
    // With the game's own handler in place the signal below would not stop the process.
    UseDefaultSuspend();
    // The whole process group stops, as it would for Ctrl+Z typed in a normal terminal.
    kill(0, SIGTSTP);
    // Reached once the process has been continued. The terminal is still given back here; the
    // caller has to take it again.
    CatchSuspend();
    // This continue belongs to the game's own stop; left set, ServiceSignals would treat it as a
    // stop by someone else.
    TerminalRecord.Continued = 0;
}

void TerminalOwnership::SetRawModesAgain() { tcsetattr(STDIN_FILENO, TCSANOW, &rawTermios_); }

void TerminalOwnership::End() {
    if (!TerminalRecord.TermiosSaved) return;
    if (Taken() && resizeAsked_) {
        out_.Clear();
        AppendResizeRequest(originalRows_, originalColumns_, out_);
        WriteOut();
    }
    // Until the report and the notice are out, a Ctrl+C or Ctrl+\ typed now stays a byte
    // for the shell and a Ctrl+S stops no output: a signal would cut them short, and a stop
    // would hold them. ReleaseSignals gives these two modes back.
    termios printing = TerminalRecord.SavedTermios;
    printing.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    printing.c_iflag &= ~static_cast<tcflag_t>(IXON);
    GiveBack(printing);
    TerminalRecord.RestoreLength = 0;
}

void TerminalOwnership::ReleaseSignals() {
    if (!TerminalRecord.TermiosSaved) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &TerminalRecord.SavedTermios);
    RemoveSignalHandlers();
    TerminalRecord.TermiosSaved = 0;
}

void TerminalOwnership::WriteOut() { output_.Write(out_.Data(), out_.Size()); }

}  // namespace zirk
