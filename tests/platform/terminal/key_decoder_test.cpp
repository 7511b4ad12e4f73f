#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "capture_file.h"
#include "key_events_text.h"

namespace zirk {
namespace {

std::string Repeated(const std::string& item, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (text.empty() ? "" : " ") + item;
    return text;
}

struct CaptureCase {
    const char* File;
    bool ReleasesReported;
    std::string Expected;
};

void PrintTo(const CaptureCase& capture, std::ostream* out) { *out << capture.File; }

class CaptureReplay : public ::testing::TestWithParam<std::tuple<CaptureCase, Split>> {};

// The captured key sessions decode to the keys that were typed, whether each read comes
// whole or one byte at a time; a lone Escape is settled by the time the next key comes.
TEST_P(CaptureReplay, DecodesTheTypedKeys) {
    const auto& [capture, split] = GetParam();
    KeyDecoder decoder;
    decoder.SetReleasesReported(capture.ReleasesReported);
    EventLog log;
    for (const CapturedRead& read : LoadCapture(capture.File).Reads) {
        FeedRead(decoder, read.Bytes, read.TimeMs, split, log);
    }
    decoder.Advance(UINT64_MAX, log);
    EXPECT_EQ(log.Text(), capture.Expected);
    // Every key of the kitty session came as a CSI sequence; none of the others did.
    for (const KeyEvent& event : log.events) EXPECT_EQ(event.ReportsRelease, capture.ReleasesReported);
}

const std::string LegacySession = "A+ S+ D+ Left+ Right+ Up+ Down+ Esc+ F3+ F4+ " + Repeated("A+", 15) +
                                  " Left+ D+ A+ Other+";  // the last is Ctrl+C

INSTANTIATE_TEST_SUITE_P(
    Terminals, CaptureReplay,
    ::testing::Combine(
        ::testing::Values(
            CaptureCase{"kitty.log", true,
                        "A+ A- S+ S- D+ D- Left+ Left- Right+ Right- Up+ Up- Down+ Down- Esc+ Esc- F3+ F3- F4+ F4- "
                        "A+ " + Repeated("A~", 14) + " A- Left+ D+ D- Left- "
                        // Shift+a, then Ctrl+C: the modifiers and the C are other keys.
                        "Other+ A+ A- Other- Other+ Other+ Other- Other-"},
            CaptureCase{"xterm.log", false, "FocusIn+ " + LegacySession},
            // tmux glued the Escape to the F3 that followed it: ESC ESC O R.
            CaptureCase{"kitty-tmux.log", false, LegacySession}),
        ::testing::Values(Split::Whole, Split::ByteByByte)),
    [](const ::testing::TestParamInfo<CaptureReplay::ParamType>& caseInfo) {
        std::string name = std::get<0>(caseInfo.param).File;
        name = name.substr(0, name.find('.'));
        for (char& c : name) {
            if (c == '-') c = '_';
        }
        return name + (std::get<1>(caseInfo.param) == Split::Whole ? "_WholeReads" : "_ByteByByte");
    });

TEST(KeyDecoder, KittyEventsCarryTheirReleaseFlag) {
    KeyDecoder decoder;
    decoder.SetReleasesReported(true);
    EventLog log;
    FeedRead(decoder, "\x1b[D" "a", 0, Split::Whole, log);
    ASSERT_EQ(log.Text(), "Left+ A+");
    EXPECT_TRUE(log.events[0].ReportsRelease);
    EXPECT_FALSE(log.events[1].ReportsRelease);  // a plain byte will never be released
}

// Sequences the captures do not show, in their kitty and legacy spellings.
TEST(KeyDecoder, DecodesEveryEncodingOfTheKeys) {
    const struct {
        const char* Bytes;
        const char* Expected;
    } cases[] = {
        {"\x1bOA\x1bOB\x1bOC\x1bOD", "Up+ Down+ Right+ Left+"},
        {"\x1bOR\x1bOS\x1b[13~\x1b[14~", "F3+ F4+ F3+ F4+"},
        {"\x1b[[C\x1b[[D\x1b[[A", "F3+ F4+ Other+"},       // Linux console; F1 is not ours
        {"\x1b[13;1:3~\x1b[14;1:2~\x1b[R\x1b[1;1:1S", "F3- F4~ F3+ F4+"},
        {"\x1b[1;5D\x1b[1;2A", "Left+ Up+"},               // with modifiers
        {"\x1b[97;5u\x1b[100;3:3u\x1b[115;65u", "A+ D- S+"},  // Ctrl, Alt, Caps Lock
        {"\x1b[13u\x1b[32;1:3u\r\n ", "Enter+ Space- Enter+ Enter+ Space+"},
        {"\x1a\x1b[122;5u\x1b[122;5:3u\x1b[122;5:2u", "Suspend+ Suspend+"},
        // The keypad's arrows and Enter, as kitty tells them apart.
        {"\x1b[57417u\x1b[57418;1:3u\x1b[57419;1:2u\x1b[57420u\x1b[57414u", "Left+ Right- Up~ Down+ Enter+"},
        // Every other key is a key event too: Ctrl+C, a bare Shift, Insert, Home, F1, x.
        {"\x03\x1b[99;5u\x1b[57441u\x1b[57441;2:3u", "Other+ Other+ Other+ Other-"},
        {"\x1b[2~\x1b[H\x1bOP\x1b[120u\x1b[120;1:3u", "Other+ Other+ Other+ Other+ Other-"},
        {"\x1b[I\x1b[O", "FocusIn+ FocusOut+"},
        {"\x1b" "a\x1b" "d", "A+ D+"},                      // Alt with a letter: the letter
        {"q\x7f\xc3\xa4Z", "Other+ Other+ Other+ Other+"},  // one event for the two bytes of a-umlaut
    };
    for (const auto& c : cases) {
        KeyDecoder decoder;
        EventLog log;
        FeedRead(decoder, c.Bytes, 0, Split::Whole, log);
        decoder.Advance(UINT64_MAX, log);
        EXPECT_EQ(log.Text(), c.Expected) << testing::PrintToString(std::string(c.Bytes));
    }
}

// Each key event also names its zirk.conf key, whatever the encoding; "-" where it has none.
TEST(KeyDecoder, NamesTheConfiguredKeyOfEveryEncoding) {
    const struct {
        const char* Bytes;
        const char* Expected;
    } cases[] = {
        {"hH\x1b[104u\x1b[104;1:3u\x1bh", "h h h h h"},
        {"\x1b[D\x1bOD\x1b[1;1:3D\x1b[57417u\x1b[A\x1b[B\x1b[C", "Left Left Left Left Up Down Right"},
        {" \r\n\t\x7f\x08\x1b[13u\x1b[9u\x1b[127u", "Space Enter Enter Tab Backspace Backspace Enter Tab Backspace"},
        {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[H\x1b[F\x1b[1~\x1b[4~", "Insert Delete PageUp PageDown Home End Home End"},
        {"\x1bOP\x1b[Q\x1b[15~\x1b[24;1:3~\x1b[[A\x1b[[E", "F1 F2 F5 F12 F1 F5"},
        {",./;'[]-=\\`0 9", ", . / ; ' [ ] - = \\ ` 0 Space 9"},
        // Home and End as tmux's SS3, rxvt and kitty (with its release) send them; the digits,
        // the stops and v as kitty's code points.
        {"\x1bOH\x1bOF\x1b[7~\x1b[8~\x1b[1;1:3H\x1b[1;1:3F", "Home End Home End Home End"},
        {"12345vV\x1b[49u\x1b[53;1:3u\x1b[46u\x1b[44;1:2u\x1b[118u", "1 2 3 4 5 v v 1 5 . , v"},
        // Escape, F3, F4, Ctrl+C, a bare Shift and a-umlaut are no configurable key.
        {"\x1b[27u\x1bOR\x1b[14~\x03\x1b[57441u\xc3\xa4", "- - - - - -"},
    };
    for (const auto& c : cases) {
        KeyDecoder decoder;
        EventLog log;
        FeedRead(decoder, c.Bytes, 0, Split::Whole, log);
        decoder.Advance(UINT64_MAX, log);
        std::string names;
        for (const KeyEvent& event : log.events) {
            if (!names.empty()) names += ' ';
            names += event.Code == NoKey ? "-" : KeyNames[event.Code].Name;
        }
        EXPECT_EQ(names, c.Expected) << testing::PrintToString(std::string(c.Bytes));
    }
}

TEST(KeyDecoder, LoneEscapeWaitsForTheNextByte) {
    KeyDecoder decoder;
    EventLog log;
    FeedRead(decoder, "\x1b", 100, Split::Whole, log);
    EXPECT_TRUE(decoder.HasPending());
    EXPECT_EQ(decoder.Deadline(), 100 + KeyDecoder::LoneEscapeMs);
    decoder.Advance(149, log);
    EXPECT_EQ(log.Text(), "");
    decoder.Advance(150, log);
    EXPECT_EQ(log.Text(), "Esc+");
    EXPECT_FALSE(decoder.HasPending());

    // The rest of a sequence arriving in time makes it that key, not Escape.
    FeedRead(decoder, "\x1b", 200, Split::Whole, log);
    FeedRead(decoder, "[", 230, Split::Whole, log);
    FeedRead(decoder, "D", 240, Split::Whole, log);
    EXPECT_EQ(log.Text(), "Esc+ Left+");

    // A byte arriving too late: Escape first, then the byte on its own.
    FeedRead(decoder, "\x1b", 300, Split::Whole, log);
    FeedRead(decoder, "a", 360, Split::Whole, log);
    EXPECT_EQ(log.Text(), "Esc+ Left+ Esc+ A+");

    // A sequence cut off and never finished is dropped.
    FeedRead(decoder, "\x1b[1;", 400, Split::Whole, log);
    decoder.Advance(500, log);
    FeedRead(decoder, "s", 510, Split::Whole, log);
    EXPECT_EQ(log.Text(), "Esc+ Left+ Esc+ A+ S+");
}

TEST(KeyDecoder, RecognisesTheStartUpReplies) {
    const struct {
        const char* Bytes;
        bool Kitty;
        bool Synchronized;
    } cases[] = {
        {"\x1b[?0u\x1b[?2026;2$y\x1b[?62;c", true, true},       // kitty
        {"\x1b[?2026;0$y\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", false, false},  // xterm
        {"\x1b[?1;2c", false, false},                              // tmux swallows the others
        {"\x1b[?62;c\x1b[?0u", false, false},                      // too late to count
        {"\x1b[?2026;1$y\x1b[?1;2c", false, true},
    };
    for (const auto& c : cases) {
        KeyDecoder decoder;
        EventLog log;
        FeedRead(decoder, c.Bytes, 0, Split::ByteByByte, log);
        EXPECT_TRUE(decoder.Replies().DeviceAttributesSeen) << c.Bytes + 1;
        EXPECT_EQ(decoder.Replies().KittyBeforeAttributes, c.Kitty) << c.Bytes + 1;
        EXPECT_EQ(decoder.Replies().SynchronizedOutput, c.Synchronized) << c.Bytes + 1;
        EXPECT_EQ(log.Text(), "");
    }
}

// Whatever arrives, the decoder neither crashes nor reads out of bounds, and a clean key
// after a pause is decoded again.
TEST(KeyDecoder, SurvivesGarbageAndRecovers) {
    const std::string hostile[] = {
        "\x1b[" + std::string(5000, '9') + "D",
        "\x1b[99999999999999999999999;99999999999:99999999999:9u",
        "\x1b[1;2;3;4;5;6;7;8u\x1b[1:2:3:4:5u\x1b[;;;~\x1b[:::u\x1b[0;0u",
        "\x1b[1;1:9D\x1b[?\x1b[<1u\x1b[>1u\x1b[1$D\x1b[1;$2u\x1b[?2026$y",
        std::string("\x1b[\x00\x1bO\x01\x1b[[\x02\x1b\x1b\x1b", 13),
    };
    for (const std::string& bytes : hostile) {
        KeyDecoder decoder;
        EventLog log;
        FeedRead(decoder, bytes, 0, Split::Whole, log);
        decoder.Advance(1000, log);
        log.events.clear();
        FeedRead(decoder, "\x1b[D", 2000, Split::Whole, log);
        EXPECT_EQ(log.Text(), "Left+");
    }

    uint32_t state = 12345;
    KeyDecoder decoder;
    EventLog log;
    uint64_t time = 0;
    for (int chunk = 0; chunk < 20000; ++chunk) {
        uint8_t bytes[16];
        state = state * 1103515245u + 12345u;
        const size_t length = (state >> 16) % sizeof bytes;
        for (size_t i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            // Mostly the bytes sequences are made of, so that deep states are reached.
            const uint8_t alphabet[] = {0x1b, '[', 'O', ';', ':', '?', '$', '1', '2', '3', 'u', '~', 'D', 'R'};
            bytes[i] = (state >> 20) % 4 == 0 ? static_cast<uint8_t>(state >> 8)
                                               : alphabet[(state >> 12) % sizeof alphabet];
        }
        time += (state >> 24) % 40;
        decoder.Feed(bytes, length, time, log);
    }
    decoder.Advance(time + 1000, log);
    log.events.clear();
    FeedRead(decoder, "\x1b[1;1:3D", time + 2000, Split::Whole, log);
    EXPECT_EQ(log.Text(), "Left-");
}

}  // namespace
}  // namespace zirk
