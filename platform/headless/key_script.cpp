/*
 * Parses key script text into runs of identical frames. ParseKeyScript splits the text and counts
 * lines, ParseToken turns each token into a run, and neighbouring equal runs are merged. The first
 * error ends the parse: Failure returns a fresh result, so no partial script escapes.
 */
#include "platform/headless/key_script.h"

namespace zirk {

namespace {

// Spelled out to be independent of the locale. Carriage return counts as space, so CRLF line ends
// parse like plain ones.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decimal run length 1..2^32-1; false for anything else.
bool ParseRepeat(std::string_view digits, uint32_t& repeat) {
    if (digits.empty()) return false;
    uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Checked after every digit: value is then below 2^32 before the next multiplication by
        // ten, so 64 bits cannot overflow however long the digits run.
        if (value > MaxScriptFrames) return false;
    }
    if (value == 0) return false;
    repeat = static_cast<uint32_t>(value);
    return true;
}

// One token into a run, or an error text without the line.
bool ParseToken(std::string_view token, ScriptRun& run, std::string& error) {
    if (token == "esc") {
        run = ScriptRun{0, true, 1};
        return true;
    }
    // A token shorter than two characters is given -1 rather than read past its end. For 0a*12
    // high is 0 and low is 10, giving keys 0x0A for 12 frames.
    const int high = token.size() >= 2 ? HexValue(token[0]) : -1;
    const int low = token.size() >= 2 ? HexValue(token[1]) : -1;
    if (high < 0 || low < 0 || (token.size() > 2 && token[2] != '*')) {
        error = "bad token " + QuotedForMessage(token) + ": expected HH, HH*N or esc";
        return false;
    }
    run = ScriptRun{static_cast<uint8_t>(high << 4 | low), false, 1};
    if (token.size() == 2) return true;
    // The size is at least 3 here, so substr(3) is valid; for 02* it is empty and ParseRepeat
    // refuses it.
    if (!ParseRepeat(token.substr(3), run.Frames)) {
        error = "bad repeat count in " + QuotedForMessage(token) + ": N must be a decimal number from 1 to 4294967295";
        return false;
    }
    return true;
}

// Nothing of the script is kept when it has an error.
KeyScriptParse Failure(uint64_t line, const std::string& problem) {
    KeyScriptParse failed;
    failed.Error = "line " + std::to_string(line) + ": " + problem;
    return failed;
}

}  // namespace

std::string QuotedForMessage(std::string_view token) {
    constexpr size_t shownBytes = 32;
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (size_t i = 0; i < token.size() && i < shownBytes; ++i) {
        // Without the unsigned type a byte from 0x80 up could be negative and index outside hex.
        const auto byte = static_cast<unsigned char>(token[i]);
        // Quotes and backslashes are escaped too, so the closing quote and each \x stay
        // unambiguous.
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            out += static_cast<char>(byte);
        } else {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
    if (token.size() > shownBytes) out += "...";
    out += '"';
    return out;
}

KeyScriptParse ParseKeyScript(std::string_view text) {
    KeyScriptParse result;
    uint64_t line = 1;
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '\n') {
            ++line;
            ++at;
        } else if (IsSpace(c)) {
            ++at;
        } else if (c == '#') {
            while (at < text.size() && text[at] != '\n') ++at;
        } else {
            const size_t start = at;
            while (at < text.size() && !IsSpace(text[at]) && text[at] != '#') ++at;
            const std::string_view token = text.substr(start, at - start);
            ScriptRun run{};
            std::string error;
            if (!ParseToken(token, run, error)) {
                return Failure(line, error);
            }
            // Both operands are at most 2^32-1, so the 64-bit sum is exact. This limit on the
            // total also keeps the merged last.Frames below from overflowing its 32 bits.
            if (result.Script.FrameCount + run.Frames > MaxScriptFrames) {
                return Failure(line, "token " + QuotedForMessage(token) + " takes the script past 4294967295 frames");
            }
            result.Script.FrameCount += run.Frames;
            // Neighbouring runs of the same frame are kept as one.
            if (!result.Script.Runs.empty()) {
                ScriptRun& last = result.Script.Runs.back();
                // For example, 02*3 followed by 02 becomes one run of 4 frames.
                if (last.Keys == run.Keys && last.Escape == run.Escape) {
                    last.Frames += run.Frames;
                    continue;
                }
            }
            result.Script.Runs.push_back(run);
        }
    }
    result.Ok = true;
    return result;
}

}  // namespace zirk
