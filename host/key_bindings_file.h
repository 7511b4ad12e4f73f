#pragma once
#include <cstdio>
#include <string>

#include "host/key_bindings.h"

namespace zirk {

// zirk.conf read from a file the home has opened: the bindings, or one line that names
// the file, the line and what is wrong.
struct KeyBindingsLoad {
    bool Ok = false;
    bool Found = false;  // the file exists; without it every action has its default keys
    KeyBindings Bindings;
    std::string BoardAddress;  // its "board = URL" line, or empty
    Palette Colours = Palette::Standard;  // its "palette = NAME" line's
    std::string Error;
};

// file: the open zirk.conf, read whole and left open; null when opening it failed with
// openError (errno), which for a file that does not exist means the defaults. shownPath
// names the file in messages.
KeyBindingsLoad LoadKeyBindings(std::FILE* file, int openError, const std::string& shownPath);

#ifndef _WIN32
// zirk.conf at path on a POSIX system, opened without blocking: anything but a regular
// file (a FIFO, a device, a folder) is refused with one line, never waited on.
KeyBindingsLoad LoadKeyBindingsFile(const std::string& path);
#endif

// Where zirk.conf is on a POSIX system: $XDG_CONFIG_HOME/zirk/zirk.conf, or
// ~/.config/zirk/zirk.conf when that is unset, empty or not an absolute path. Empty when
// neither variable gives a place.
std::string PosixKeyBindingsPath(const char* xdgConfigHome, const char* home);

}  // namespace zirk
