/*
 * Writes the record straight through a POSIX descriptor, with no buffer of its own in between.
 * Open must succeed before Write is used, and the destructor closes the file.
 */
#include "platform/terminal/record_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "script/key_script.h"

namespace zirk {

RecordFile::~RecordFile() {
    if (descriptor_ >= 0) close(descriptor_);
}

bool RecordFile::Open(const char* path, std::string& error) {
    descriptor_ = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor_ >= 0) return true;
    error = "cannot write record " + QuotedPathForMessage(path) + ": " + std::strerror(errno);
    return false;
}

bool RecordFile::Write(void* context, const char* bytes, size_t count) {
    auto* file = static_cast<RecordFile*>(context);
    while (count > 0) {
        const ssize_t written = write(file->descriptor_, bytes, count);
        // A signal that arrived before any byte was written is no failure; try again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of zero bytes sets no errno, so it counts as a full disk. Later failures
            // leave the first reason in place.
            if (file->failure_ == 0) file->failure_ = written < 0 ? errno : ENOSPC;
            return false;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

std::string RecordFile::FailureReason() const { return failure_ != 0 ? std::strerror(failure_) : ""; }

}  // namespace zirk
