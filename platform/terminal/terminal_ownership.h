#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <termios.h>

#include "platform/terminal/output_buffer.h"
#include "viewer/viewer_status.h"
#include "platform/terminal/terminal_write.h"

namespace zirk {

// Whose the terminal is now.
enum class TerminalHold : uint8_t {
    Untouched,  // no terminal was found, or Open has not run
    NotShown,   // our modes are or were set, but the shell's screen shows: before the first
                // take, while stopped, and once given back
    Ours,       // our modes and our screen
};

// Owns the terminal's modes and screen: raw mode, the alternate screen, the title, focus
// reports and the kitty key flags; gives them all back on every way out (the signal handlers
// use the restore bytes built here) and takes them again after a stop.
class TerminalOwnership {
public:
    explicit TerminalOwnership(TerminalWriter& output);

    // Saves the terminal's modes, installs the signal handlers and sets raw mode; false when
    // standard input is no terminal, and then nothing was changed.
    bool Begin(bool insideTmux);
    // What detection found; builds the bytes that give the terminal back.
    void SetCapabilities(bool kitty, bool synchronizedOutput);
    void NoteOriginalSize(uint16_t columns, uint16_t rows);

    // Sets our modes and screen; asks for a larger window when the terminal is too small.
    void Take(bool askForSize, bool tooSmall, uint16_t columns, uint16_t rows);
    void GiveBack();
    // Stops the process group as Ctrl+Z would, the terminal given back while stopped; once
    // continued, the caller takes it again.
    void StopUntilContinued();
    // Stopped by someone else: the shell may have changed the modes.
    void SetRawModesAgain();
    // Gives the terminal back for good: its size, modes and screen as they were.
    void End();
    // Only after the report and the notice are printed: the terminal's signal keys and flow
    // control work again, and the handlers go.
    void ReleaseSignals();

    void ShowTitleIfChanged();
    // What the title says after the game's name: a practice game's settings, a record that
    // cannot be written. Kept in fixed memory, printable ASCII only; shown at the next take
    // or ShowTitleIfChanged.
    void SetTitleNotes(std::string_view notes);
    static constexpr size_t TitleNotesCapacity = 1024;
    // The title a replay being watched shows where the panel does not: written when it changes.
    void ShowViewerTitle(const char16_t* title);

    bool TookOver() const { return hold_ != TerminalHold::Untouched; }
    bool Taken() const { return hold_ == TerminalHold::Ours; }
    bool Kitty() const { return kitty_; }
    bool SynchronizedOutput() const { return synchronizedOutput_; }
    bool InsideTmux() const { return insideTmux_; }

private:
    void GiveBack(const termios& modes);
    void AppendTitle();
    void WriteOut();

    TerminalHold hold_ = TerminalHold::Untouched;
    bool kitty_ = false;
    bool synchronizedOutput_ = false;
    bool insideTmux_ = false;
    bool resizeAsked_ = false;
    bool titleStepping_ = false;  // the title shows step mode
    bool titlePaused_ = false;    // the title says "Paused"
    char titleNotes_[TitleNotesCapacity] = {};
    size_t titleNotesLength_ = 0;
    bool titleNotesChanged_ = false;  // the title shown has other notes
    char16_t viewerTitle_[ViewerTitleCapacity] = {};  // the viewer's title shown
    uint16_t originalColumns_ = 0;
    uint16_t originalRows_ = 0;
    termios rawTermios_ = {};
    TerminalWriter& output_;
    OutputBuffer out_;
};

}  // namespace zirk
