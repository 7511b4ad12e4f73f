/*
 * Converts each report to UTF-8 in the caller's scratch buffer, whose earlier contents are lost,
 * then appends it to one string.
 */
#include "platform/terminal/report_log.h"

#include "platform/terminal/output_buffer.h"

namespace zirk {

ReportLog::ReportLog() { text_.reserve(Reserved); }

void ReportLog::Add(const char16_t* text, OutputBuffer& scratch) {
    scratch.Clear();
    for (const char16_t* p = text; *p != 0; ++p) {
        if (*p == u'\n') {
            scratch.AppendByte('\n');
        } else if (*p == u'\t') {
            scratch.AppendByte('\t');
        } else {
            scratch.AppendUtf8(*p);
        }
    }
    scratch.AppendByte('\n');
    // The previous report already ends in a newline, so one more makes the blank line.
    if (!text_.empty()) text_ += '\n';
    text_.append(scratch.Data(), scratch.Size());
}

}  // namespace zirk
