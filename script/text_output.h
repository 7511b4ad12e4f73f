#pragma once
#include <string>

namespace zirk {
struct ScreenBuffer;

// A zero-terminated UTF-16 text as UTF-8; a lone surrogate becomes U+FFFD.
void AppendUtf8(std::string& out, const char16_t* text);

// 50 lines of 80 characters, one empty line, then 50 lines of 160 lowercase hex digits:
// the low byte of each cell's attribute. Control characters (code unit 0 among them)
// print as spaces so that every line keeps its 80 columns.
void AppendScreen(std::string& out, const ScreenBuffer& screen);

}  // namespace zirk
