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
    error = "cannot write record " + QuotedForMessage(path) + ": " + std::strerror(errno);
    return false;
}

bool RecordFile::Write(void* context, const char* bytes, size_t count) {
    const int descriptor = static_cast<RecordFile*>(context)->descriptor_;
    while (count > 0) {
        const ssize_t written = write(descriptor, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace zirk
