/*
 * Collects output bytes in one block allocated up front. The other appends turn their value into
 * bytes and hand them to Append, the one place that checks the room left and records an overflow.
 */
#include "platform/terminal/output_buffer.h"

#include <cstring>

#include "host/utf8.h"

namespace zirk {

OutputBuffer::OutputBuffer(size_t capacity) : bytes_(new char[capacity]), capacity_(capacity) {}

void OutputBuffer::Clear() {
    size_ = 0;
    overflowed_ = false;
}

void OutputBuffer::Append(std::string_view bytes) {
    // size_ never exceeds capacity_, so the subtraction cannot wrap. A piece that does not fit is
    // dropped whole, never cut in the middle.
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
    // Runs at least once, so 0 still gives one digit.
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
    char text[Utf8MaxBytes];
    const uint32_t point = IsSurrogate(codeUnit) ? ReplacementCharacter : codeUnit;
    Append(std::string_view(text, EncodeUtf8(point, text)));
}

}  // namespace zirk
