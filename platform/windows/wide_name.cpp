/*
 * Turns a zero-terminated wide name into UTF-8, measuring first and converting second.
 */
#include "platform/windows/wide_name.h"

#include "platform/windows/win32.h"

namespace zirk {

std::string Utf8ForMessage(const wchar_t* name) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
    // The length counts the terminating zero: "ab" gives 3, an empty name 1, a failure 0.
    if (length <= 1) return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name, -1, text.data(), length, nullptr, nullptr);
    text.pop_back();  // the terminating zero
    return text;
}

}  // namespace zirk
