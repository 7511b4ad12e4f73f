#pragma once
#include <cstdio>
#include <string>

#include "script/key_script.h"

namespace zirk {

// Reads and parses a key script file ("-" for standard input) piece by piece, stopping at
// the first bad token, so that neither endless nor oversized input is ever held whole.
// False with one line in error (naming the file, and the line and token) when the file
// cannot be read or is not a key script.
bool ReadScriptFile(const std::string& path, KeyScript& script, std::string& error);
// The same from a file already open, which stays open; path names it in messages as
// ReadScriptFile would ("-": standard input).
bool ReadScriptStream(std::FILE* file, const std::string& path, KeyScript& script, std::string& error);

}  // namespace zirk
