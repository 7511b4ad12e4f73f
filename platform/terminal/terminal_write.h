#pragma once
#include <cstddef>
#include <string_view>

namespace zirk {

// Writes all of bytes to the terminal, waiting while it is slow to read; gives up when the
// terminal has gone.
void WriteToTerminal(const char* bytes, size_t count);
inline void WriteToTerminal(std::string_view bytes) { WriteToTerminal(bytes.data(), bytes.size()); }

}  // namespace zirk
