#include "script/key_script.h"

#include <algorithm>
#include <iterator>

namespace zirk {

namespace {

constexpr char EscapeToken[] = "esc";
constexpr uint64_t EscapeTokenLength = 3;
constexpr uint64_t EscapeWithKeysLength = 6;  // esc:HH
// A first-line comment opening with the word seed is a seed line, and must be a whole one:
// a damaged record must not replay another game.
constexpr std::string_view SeedWord = " seed";
constexpr char SeedLineForm[] = "expected \"# seed N\", N a number from 0 to 4294967295";
constexpr char SeedLineEnd[] = "after the number only the line's end or a comma and any text";
// The words after the comma that open the setting; other text there is a free comment.
constexpr std::string_view SettingOpeners[] = {"practice", "visible", "stepped"};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A negative result marks a byte that is no hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Printable ASCII as it is, any other byte as \xHH, at most shownBytes of it.
std::string Quoted(std::string_view token, size_t shownBytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (size_t i = 0; i < token.size() && i < shownBytes; ++i) {
        // Plain char may be signed: without the cast, byte 0xE9 could be negative and index
        // outside hex. It prints as \xe9.
        const auto byte = static_cast<unsigned char>(token[i]);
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

}  // namespace

// Writes number only on success. "0x1F" gives 31; a bare "0x" is too short to count as a prefix,
// so it is read as decimal and fails at its x.
bool ParseWholeNumber(std::string_view text, uint32_t& number) {
    uint32_t base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return false;
    uint64_t value = 0;
    for (const char c : text) {
        const int digit = HexValue(c);
        if (digit < 0 || (base == 10 && digit > 9)) return false;
        value = value * base + static_cast<uint64_t>(digit);
        // Checked after each digit, so value is at most 4294967295 before the next multiplication
        // and 64 bits hold the product, however long the text.
        if (value > 0xFFFFFFFFu) return false;
    }
    number = static_cast<uint32_t>(value);
    return true;
}

std::string QuotedForMessage(std::string_view token) { return Quoted(token, 32); }

std::string QuotedPathForMessage(std::string_view path) { return Quoted(path, path.size()); }

bool KeyScriptParser::Feed(std::string_view bytes) {
    for (const char c : bytes) {
        if (failed_) return false;
        Byte(c);
    }
    return !failed_;
}

KeyScriptParse KeyScriptParser::Finish() {
    // Input may end without a newline, so a token or seed line still open is closed here.
    if (!failed_ && tokenLength_ > 0) EndToken();
    if (inSeedLine_) EndSeedLine();
    KeyScriptParse result;
    result.Ok = !failed_;
    if (failed_) {
        result.Error = error_;
    } else {
        result.Script = std::move(script_);
    }
    return result;
}

void KeyScriptParser::Byte(char c) {
    if (++bytesSeen_ > MaxScriptBytes) {
        Fail("the script is longer than " + std::to_string(MaxScriptBytes) + " bytes (8 MiB), the most it may be");
        return;
    }
    if (inComment_) {
        if (c != '\n') {
            if (inSeedLine_) SeedLineByte(c);
            return;
        }
        inComment_ = false;
        if (inSeedLine_) EndSeedLine();
    }
    if (!IsSpace(c) && c != '#') {
        TokenByte(c);
        return;
    }
    // Ends the token before the newline is counted, so an error names the line the token stands
    // on.
    if (tokenLength_ > 0) EndToken();
    if (failed_) return;
    if (c == '\n') ++line_;
    if (c == '#') {
        inComment_ = true;
        // Spaces may come before the seed line, but a token may not: in "10 # seed 5" the comment
        // is an ordinary one.
        inSeedLine_ = line_ == 1 && !tokenOnFirstLine_;
    }
}

void KeyScriptParser::SeedLineByte(char c) {
    // Bytes past the buffer are dropped. A full buffer therefore means that text may be missing,
    // which the readers of the line check for.
    if (seedLineLength_ < SeedLineBytes) seedLine_[seedLineLength_++] = c;
}

void KeyScriptParser::EndSeedLine() {
    inSeedLine_ = false;
    std::string_view line(seedLine_, seedLineLength_);
    if (!line.starts_with(SeedWord)) return;
    line.remove_prefix(SeedWord.size());
    // Another word that merely begins the same way, as in "# seeds", leaves an ordinary comment.
    if (!line.empty() && !(line.front() == ' ' || line.front() == '\t' || line.front() == '\r')) return;
    // Exactly one space before the number, as the record writes it.
    const bool spaced = line.size() >= 2 && line.front() == ' ';
    // For " 1991, practice" the comma is at 5, so four characters from 1 give "1991". A second
    // space gives an empty number, which is refused.
    const std::string_view number = spaced ? line.substr(1, line.find_first_of(", \t\r", 1) - 1) : std::string_view();
    uint32_t seed = 0;
    // A number that runs to the end of a full buffer may have lost digits, and its visible part
    // would pass as a different seed.
    const bool cutShort = seedLineLength_ == SeedLineBytes && number.size() == line.size() - 1;
    if (!spaced || cutShort || !ParseWholeNumber(number, seed)) {
        FailSeedLine(SeedLineForm);
        return;
    }
    std::string_view rest = line.substr(1 + number.size());
    if (rest.starts_with(',')) {
        if (!ReadSeedLineRest(rest.substr(1))) return;
    } else if (rest.find_first_not_of(" \t\r") != std::string_view::npos) {
        // "# seed 1991 004" must not replay seed 1991.
        FailSeedLine(SeedLineEnd);
        return;
    }
    script_.HasSeed = true;
    script_.Seed = seed;
}

void KeyScriptParser::FailSeedLine(const char* expected) {
    // Built by appending: g++ 12's -Wrestrict misfires on "#" + std::string in optimised builds.
    std::string written(1, '#');
    written.append(seedLine_, seedLineLength_);
    Fail("bad seed line " + QuotedForMessage(written) + ": " + expected);
}

// After the seed line's comma: the setting's words, or any text an older record may hold.
bool KeyScriptParser::ReadSeedLineRest(std::string_view rest) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    const std::string_view first = rest.substr(0, rest.find_first_of(" \t\r"));
    // Only the whole first word counts, so free text after the comma is accepted and leaves the
    // settings at their defaults.
    if (std::find(std::begin(SettingOpeners), std::end(SettingOpeners), first) == std::end(SettingOpeners)) return true;
    if (seedLineLength_ == SeedLineBytes) {
        Fail("the seed line's practice words are longer than " + std::to_string(SeedLineBytes) + " bytes");
        return false;
    }
    while (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    std::string error;
    // Fills the script's settings directly; if it fails, Finish hands out no script, so partly
    // read settings don't get out.
    if (!ParseSettingWords(rest, script_.Practice, script_.Stepped, error)) {
        Fail("seed line: " + error);
        return false;
    }
    return true;
}

// Follows both token forms at once, since "e" can begin esc as well as a hex pair such as e5. Each
// byte rules out the forms it does not fit, and the verdict falls when neither is left.
void KeyScriptParser::TokenByte(char c) {
    if (line_ == 1) tokenOnFirstLine_ = true;
    const uint64_t at = tokenLength_++;
    if (tokenKept_ < KeptTokenBytes) token_[tokenKept_++] = c;
    if (verdict_ == Verdict::Undecided) {
        const int hex = HexValue(c);
        if (at == 0) {
            escPrefix_ = c == EscapeToken[0];
            hexForm_ = hex >= 0;
            // For a byte that is no hex digit this value is meaningless, but hexForm_ is then
            // false and keys_ goes unused. For "4f" it becomes 0x40, then 0x4f.
            keys_ = static_cast<uint8_t>(hex << 4);
        } else if (at == 1) {
            escPrefix_ = escPrefix_ && c == EscapeToken[1];
            hexForm_ = hexForm_ && hex >= 0;
            keys_ = static_cast<uint8_t>(keys_ | hex);
        } else if (at == 2) {
            escPrefix_ = escPrefix_ && c == EscapeToken[2];
            hexForm_ = hexForm_ && c == '*';
        } else {
            if (at == 3) {
                escPrefix_ = escPrefix_ && c == ':';
            } else if (at == 4 || at == 5) {
                escPrefix_ = escPrefix_ && hex >= 0;
                escKeys_ = static_cast<uint8_t>(at == 4 ? hex << 4 : escKeys_ | hex);
            } else {
                escPrefix_ = false;
            }
            if (hexForm_) {
                if (c < '0' || c > '9') {
                    verdict_ = Verdict::BadRepeat;
                } else {
                    repeat_ = repeat_ * 10 + static_cast<uint64_t>(c - '0');
                    // Stopping at the first digit past the limit keeps repeat_ from overflowing on
                    // an endless row of digits.
                    if (repeat_ > MaxScriptFrames) verdict_ = Verdict::BadRepeat;
                }
            }
        }
        if (!escPrefix_ && !hexForm_) verdict_ = Verdict::BadToken;
    }
    // Known bad, and as much of it kept as the message shows: no need to read on.
    if (verdict_ != Verdict::Undecided && tokenKept_ == KeptTokenBytes) EndToken();
}

// Judges what only the token's end can show, adds its run or fails, then clears the token state
// for the next one.
void KeyScriptParser::EndToken() {
    const uint64_t length = tokenLength_;
    const bool repeated = hexForm_ && length > 2;
    if (verdict_ == Verdict::Undecided) {
        const bool escape = escPrefix_ && (length == EscapeTokenLength || length == EscapeWithKeysLength);
        // Catches tokens that stop too early, such as "4", "es" or "esc:1". "4f*" and "4f*0" both
        // leave repeat_ at 0 and are refused as bad counts.
        if (!escape && !(hexForm_ && length >= 2)) verdict_ = Verdict::BadToken;
        else if (repeated && repeat_ == 0) verdict_ = Verdict::BadRepeat;
    }
    if (verdict_ == Verdict::BadToken) {
        Fail("bad token " + QuotedForMessage(KeptToken()) + ": expected HH, HH*N, esc or esc:HH");
    } else if (verdict_ == Verdict::BadRepeat) {
        Fail("bad repeat count in " + QuotedForMessage(KeptToken()) +
             ": N must be a decimal number from 1 to 4294967295");
    } else {
        const ScriptRun run = hexForm_ ? ScriptRun{keys_, false, repeated ? static_cast<uint32_t>(repeat_) : 1u}
                                       : ScriptRun{escKeys_, true, 1};
        // The sum is taken in 64 bits, so it cannot wrap. The limit also keeps the 32-bit Frames
        // of a merged run from overflowing, as no run exceeds the total: "10 10*3" becomes one run
        // of 4.
        if (script_.FrameCount + run.Frames > MaxScriptFrames) {
            Fail("token " + QuotedForMessage(KeptToken()) + " takes the script past 4294967295 frames");
        } else {
            script_.FrameCount += run.Frames;
            // Neighbouring runs of the same frame are kept as one, which bounds what an
            // endless run of one token costs.
            ScriptRun* last = script_.Runs.empty() ? nullptr : &script_.Runs.back();
            if (last != nullptr && last->Keys == run.Keys && last->Escape == run.Escape) {
                last->Frames += run.Frames;
            } else {
                script_.Runs.push_back(run);
            }
        }
    }
    tokenKept_ = 0;
    tokenLength_ = 0;
    escPrefix_ = false;
    escKeys_ = 0;
    hexForm_ = false;
    keys_ = 0;
    repeat_ = 0;
    verdict_ = Verdict::Undecided;
}

void KeyScriptParser::Fail(const std::string& problem) {
    failed_ = true;
    error_ = "line " + std::to_string(line_) + ": " + problem;
}

KeyScriptParse ParseKeyScript(std::string_view text) {
    KeyScriptParser parser;
    // The result can be ignored, because Finish reports the same refusal with its message.
    parser.Feed(text);
    return parser.Finish();
}

}  // namespace zirk
