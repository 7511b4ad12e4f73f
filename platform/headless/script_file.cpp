/*
 * Loads a key script from a file, or from standard input when the path is "-", feeding it to the
 * parser in pieces of up to 64 KiB. The caller's script is replaced only on success; a failure
 * returns false with a message in error.
 */
#include "platform/headless/script_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace zirk {
namespace {

constexpr size_t ReadPiece = 64 * 1024;

}  // namespace

bool ReadScriptFile(const std::string& path, KeyScript& script, std::string& error) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : path;
    std::FILE* file = standardInput ? stdin : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot read script " + QuotedForMessage(path) + ": " + std::strerror(errno);
        return false;
    }
    KeyScriptParser parser;
    std::vector<char> piece(ReadPiece);
    size_t got;
    bool parsing = true;
    // Reading ends at end of file, on a read error, or as soon as Feed returns false; Finish then
    // gives the outcome.
    while (parsing && (got = std::fread(piece.data(), 1, piece.size(), file)) > 0) {
        parsing = parser.Feed(std::string_view(piece.data(), got));
    }
    const bool readFailed = parsing && std::ferror(file) != 0;
    // Saved before fclose, which may change errno.
    const int readError = errno;
    // Standard input is left open, as it was not opened here.
    if (!standardInput) std::fclose(file);
    if (readFailed) {
        error = "cannot read script " +
                (standardInput ? std::string("from standard input") : QuotedForMessage(path)) + ": " +
                std::strerror(readError);
        return false;
    }
    KeyScriptParse parse = parser.Finish();
    if (!parse.Ok) {
        error = "script " + QuotedForMessage(name) + ", " + parse.Error;
        return false;
    }
    script = std::move(parse.Script);
    return true;
}

}  // namespace zirk
