/*
 * Owns one output file and remembers why its first failed write failed. Open must have succeeded
 * before Write, which uses file_ unchecked.
 */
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
        error = "cannot write record " + QuotedPathForMessage(Utf8ForMessage(path)) + ": " + std::strerror(errno);
        return false;
    }
    // With no buffer, a full disk shows in the Write that meets it, not at a later flush.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return true;
}

bool ConsoleRecordFile::Write(void* context, const char* bytes, size_t count) {
    auto* record = static_cast<ConsoleRecordFile*>(context);
    errno = 0;
    if (std::fwrite(bytes, 1, count, record->file_) == count) return true;
    // Later failures leave the first reason standing; a short write that set no errno counts as
    // EIO.
    if (record->failure_ == 0) record->failure_ = errno != 0 ? errno : EIO;
    return false;
}

std::string ConsoleRecordFile::FailureReason() const { return failure_ != 0 ? std::strerror(failure_) : ""; }

}  // namespace zirk
