#pragma once
#include <string>

namespace zirk {

// A file name from wmain as UTF-8, for messages only: files are always opened by their
// wide name, which keeps every character.
std::string Utf8ForMessage(const wchar_t* name);

}  // namespace zirk
