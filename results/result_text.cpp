#include "results/result_text.h"

#include "host/report.h"

namespace zirk {

std::string Narrow(const char16_t* text) {
    std::string out;
    for (; *text != 0; ++text) out += static_cast<char>(*text);
    return out;
}

std::string ClockText(const GameClock& clock) {
    char16_t text[ClockTextCapacity];
    FormatClock(clock, text);
    return Narrow(text);
}

std::string GradeText(uint16_t grade) {
    char16_t text[GradeTextCapacity];
    FormatGrade(grade, text);
    // The report right-aligns a one-character grade with a space; a line or a table cell
    // aligns it itself.
    return Narrow(text[0] == u' ' ? text + 1 : text);
}

std::string Padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string Right(std::string text, size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

}  // namespace zirk
