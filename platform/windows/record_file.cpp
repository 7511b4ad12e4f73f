#include "platform/windows/record_file.h"

#include <cerrno>
#include <cstring>

#include "script/key_script.h"
#include "platform/windows/wide_name.h"

namespace zirk {

ConsoleRecordFile::~ConsoleRecordFile() {
    if (file_ != nullptr) std::fclose(file_);
}

bool ConsoleRecordFile::Open(const wchar_t* path, std::string& error) {
    file_ = _wfopen(path, L"wb");
    if (file_ == nullptr) {
        error = "cannot write record " + QuotedForMessage(Utf8ForMessage(path)) + ": " + std::strerror(errno);
        return false;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return true;
}

bool ConsoleRecordFile::Write(void* context, const char* bytes, size_t count) {
    std::FILE* file = static_cast<ConsoleRecordFile*>(context)->file_;
    return std::fwrite(bytes, 1, count, file) == count;
}

}  // namespace zirk
