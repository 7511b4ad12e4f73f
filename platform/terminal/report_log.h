#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace zirk {

class OutputBuffer;

// Every game's report as UTF-8, in order, with a blank line between one game's and the next:
// printed once the terminal is given back, where it stays in the scrollback.
class ReportLog {
public:
    ReportLog();
    // scratch holds the conversion on its way.
    void Add(const char16_t* text, OutputBuffer& scratch);
    bool Empty() const { return text_.empty(); }
    std::string_view Text() const { return text_; }

private:
    static constexpr size_t Reserved = 4096;  // a few games' reports before any allocation
    std::string text_;
};

}  // namespace zirk
