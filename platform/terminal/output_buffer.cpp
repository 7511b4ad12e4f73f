#include "platform/terminal/output_buffer.h"

#include <cstring>

namespace zirk {

OutputBuffer::OutputBuffer(size_t capacity) : bytes_(new char[capacity]), capacity_(capacity) {}

void OutputBuffer::Clear() {
    size_ = 0;
    overflowed_ = false;
}

void OutputBuffer::Append(std::string_view bytes) {
    if (bytes.size() > capacity_ - size_) {
        overflowed_ = true;
        return;
    }
    std::memcpy(bytes_.get() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
}

void OutputBuffer::AppendByte(char byte) { Append(std::string_view(&byte, 1)); }

size_t FormatDecimal(uint32_t value, char (&digits)[MaxDecimalDigits]) {
    char reversed[MaxDecimalDigits];
    size_t count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (size_t i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
    return count;
}

void OutputBuffer::AppendDecimal(uint32_t value) {
    char digits[MaxDecimalDigits];
    Append(std::string_view(digits, FormatDecimal(value, digits)));
}

void OutputBuffer::AppendUtf8(uint16_t codeUnit) {
    constexpr uint16_t ReplacementCharacter = 0xFFFD;
    uint32_t c = codeUnit;
    if (c >= 0xD800 && c <= 0xDFFF) c = ReplacementCharacter;
    char text[3];
    if (c < 0x80) {
        text[0] = static_cast<char>(c);
        Append(std::string_view(text, 1));
    } else if (c < 0x800) {
        text[0] = static_cast<char>(0xC0 | (c >> 6));
        text[1] = static_cast<char>(0x80 | (c & 0x3F));
        Append(std::string_view(text, 2));
    } else {
        text[0] = static_cast<char>(0xE0 | (c >> 12));
        text[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text[2] = static_cast<char>(0x80 | (c & 0x3F));
        Append(std::string_view(text, 3));
    }
}

}  // namespace zirk
