/*
 * Reads a key script from a file, or from standard input when the path is "-", and passes it piece
 * by piece to a KeyScriptParser. ReadScriptFile opens and closes the file around ReadScriptStream,
 * which does the reading.
 */
#include "script/script_file.h"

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
    std::FILE* file = standardInput ? stdin : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot read script " + QuotedForMessage(path) + ": " + std::strerror(errno);
        return false;
    }
    const bool read = ReadScriptStream(file, path, script, error);
    if (!standardInput) std::fclose(file);
    return read;
}

bool ReadScriptStream(std::FILE* file, const std::string& path, KeyScript& script, std::string& error) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : path;
    KeyScriptParser parser;
    std::vector<char> piece(ReadPiece);
    size_t got;
    bool parsing = true;
    // Tests parsing first, so a refused script causes no further read, which could block on
    // standard input.
    while (parsing && (got = std::fread(piece.data(), 1, piece.size(), file)) > 0) {
        parsing = parser.Feed(std::string_view(piece.data(), got));
    }
    // A read of 0 bytes means end or failure. Without this test, a script broken off by a read
    // error could pass as whole.
    if (parsing && std::ferror(file) != 0) {
        error = "cannot read script " +
                (standardInput ? std::string("from standard input") : QuotedForMessage(path)) + ": " +
                std::strerror(errno);
        return false;
    }
    KeyScriptParse parse = parser.Finish();
    if (!parse.Ok) {
        error = "script " + QuotedForMessage(name) + ", " + parse.Error;
        return false;
    }
    // The caller's script is replaced only here, after success.
    script = std::move(parse.Script);
    return true;
}

}  // namespace zirk
