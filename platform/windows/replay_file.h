#pragma once
#include <string>

#include "script/key_script.h"

namespace zirk {

// Reads the key script that --replay plays, opened by its wide name ("-": standard input).
// False with the one line zirk-sim would give for the same file.
bool ReadReplayFile(const wchar_t* path, KeyScript& script, std::string& error);

}  // namespace zirk
