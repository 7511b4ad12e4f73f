#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace zirk {

constexpr size_t MaxDecimalDigits = 10;  // 4294967295

// The decimal digits of value, most significant first; returns how many were written.
size_t FormatDecimal(uint32_t value, char (&digits)[MaxDecimalDigits]);

// A byte buffer whose capacity is fixed when it is made, so that building a frame never
// allocates. Appends that do not fit are dropped and remembered in Overflowed (the screen
// diff's tests check it against the worst-case frame).
class OutputBuffer {
public:
    explicit OutputBuffer(size_t capacity);

    void Clear();
    void Append(std::string_view bytes);
    void AppendByte(char byte);
    void AppendDecimal(uint32_t value);
    // One UTF-16 code unit as UTF-8; lone surrogates become U+FFFD.
    void AppendUtf8(uint16_t codeUnit);

    const char* Data() const { return bytes_.get(); }
    size_t Size() const { return size_; }
    bool Overflowed() const { return overflowed_; }
    std::string_view View() const { return {bytes_.get(), size_}; }

private:
    std::unique_ptr<char[]> bytes_;
    size_t capacity_;
    size_t size_ = 0;
    bool overflowed_ = false;
};

}  // namespace zirk
