#include "host/key_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/key_script.h"

namespace zirk {
namespace {

struct Frame {
    uint8_t Keys;
    bool Escape;
};

// The file the record writes, and each write the sink was handed.
struct WrittenFile {
    std::string Text;
    std::vector<size_t> Writes;
    bool Fails = false;

    static bool Write(void* context, const char* bytes, size_t count) {
        auto* file = static_cast<WrittenFile*>(context);
        if (file->Fails) return false;
        file->Text.append(bytes, count);
        file->Writes.push_back(count);
        return true;
    }
};

std::string Recorded(uint32_t seed, const std::vector<Frame>& frames) {
    WrittenFile file;
    KeyRecord record(&WrittenFile::Write, &file);
    record.Begin({seed});
    for (const Frame& frame : frames) record.AddFrame(frame.Keys, frame.Escape);
    EXPECT_TRUE(record.Finish());
    return file.Text;
}

TEST(KeyRecordTest, WritesOneTokenPerRunOfEqualFrames) {
    const struct {
        const char* What;
        uint32_t Seed;
        std::vector<Frame> Frames;
        std::string Text;
    } cases[] = {
        {"no frames", 7, {}, "# seed 7\n"},
        {"one frame", 0, {{0x00, false}}, "# seed 0\n00\n"},
        {"runs", 4294967295u, {{0, false}, {0, false}, {0x10, false}, {0, false}, {0, false}, {0, false}},
         "# seed 4294967295\n00*2 10 00*3\n"},
        {"escape alone and with keys", 1, {{0x40, false}, {0, true}}, "# seed 1\n40 esc\n"},
        {"escape frames never merge", 1, {{0xA8, true}, {0xA8, true}, {0xA8, false}}, "# seed 1\nesc:a8 esc:a8 a8\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Recorded(c.Seed, c.Frames), c.Text) << c.What;
}

// A recorded game read back is the same frames, with its seed.
TEST(KeyRecordTest, ReadsBackAsTheFramesItWasGiven) {
    std::vector<Frame> frames;
    for (uint32_t i = 0; i < 3000; ++i) frames.push_back({uint8_t((i * 37 / 5) & 0xFE), i % 997 == 996});
    const KeyScriptParse parse = ParseKeyScript(Recorded(31337, frames));
    ASSERT_TRUE(parse.Ok) << parse.Error;
    EXPECT_TRUE(parse.Script.HasSeed);
    EXPECT_EQ(parse.Script.Seed, 31337u);
    std::vector<Frame> readBack;
    for (const ScriptRun& run : parse.Script.Runs) {
        for (uint32_t i = 0; i < run.Frames; ++i) readBack.push_back({run.Keys, run.Escape});
    }
    ASSERT_EQ(readBack.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(readBack[i].Keys, frames[i].Keys) << "frame " << i;
        ASSERT_EQ(readBack[i].Escape, frames[i].Escape) << "frame " << i;
    }
}

TEST(KeyRecordTest, SixteenTokensALine) {
    std::vector<Frame> frames;
    for (int i = 0; i < 17; ++i) frames.push_back({uint8_t(i % 2 ? 0x10 : 0x20), false});
    const std::string text = Recorded(0, frames);
    EXPECT_EQ(text, "# seed 0\n20 10 20 10 20 10 20 10 20 10 20 10 20 10 20 10\n20\n");
}

// However long a game, the record holds one buffer: it is written out in chunks no larger,
// and an idle run is one counter for each second it lasts.
TEST(KeyRecordTest, WritesInBoundedChunksAndCutsAnIdleRunEachSecond) {
    WrittenFile file;
    KeyRecord record(&WrittenFile::Write, &file);
    record.Begin({5});
    for (uint32_t i = 0; i < 20000; ++i) record.AddFrame(uint8_t(i % 2 ? 0x02 : 0x04), false);
    for (uint32_t i = 0; i < 6000; ++i) record.AddFrame(0, false);
    EXPECT_GE(file.Writes.size(), 10u);
    for (size_t size : file.Writes) EXPECT_LE(size, KeyRecord::BufferCapacity);
    EXPECT_TRUE(record.Finish());
    // 20000 frames end 20 frames into a second: the idle run goes out as 40 frames, 99 whole
    // seconds and the 20 frames of the last one.
    const size_t idle = file.Text.find("00*40");
    ASSERT_NE(idle, std::string::npos);
    EXPECT_EQ(file.Text.substr(idle - 3, 2), "02");
    EXPECT_EQ(file.Text.find("00*40", idle + 1), std::string::npos);
    EXPECT_TRUE(file.Text.ends_with(" 00*60 00*20\n")) << file.Text.substr(file.Text.size() - 40);
    const std::string whole = file.Text;
    EXPECT_TRUE(record.Finish()) << "a second Finish writes nothing more";
    EXPECT_EQ(file.Text, whole);
    const KeyScriptParse parse = ParseKeyScript(whole);
    ASSERT_TRUE(parse.Ok) << parse.Error;
    EXPECT_EQ(parse.Script.FrameCount, 26000u);
}

// An end that nothing catches loses at most the second under way: the seed line is in the
// file at once, and at the end of every second of play all of its frames are.
TEST(KeyRecordTest, EverySecondOfPlayIsInTheFileByItsEnd) {
    WrittenFile file;
    KeyRecord record(&WrittenFile::Write, &file);
    record.Begin({3});
    EXPECT_EQ(file.Text, "# seed 3\n");
    for (uint32_t frame = 1; frame <= 600; ++frame) {
        record.AddFrame(frame < 300 ? 0x00 : uint8_t(frame / 7 % 2 ? 0x10 : 0x40), frame == 599);
        if (frame % KeyRecord::FramesPerWrite != 0) continue;
        const KeyScriptParse parse = ParseKeyScript(file.Text);
        ASSERT_TRUE(parse.Ok) << parse.Error;
        EXPECT_EQ(parse.Script.FrameCount, frame);
    }
    EXPECT_TRUE(record.Finish());
}

// What a fatal signal's handler writes: the text not yet written, then the pending run and
// the final line break, which together with what went out before make the whole record.
TEST(KeyRecordTest, UnwrittenTextAndTailCompleteTheRecord) {
    WrittenFile file;
    KeyRecord record(&WrittenFile::Write, &file);
    record.Begin({9});
    for (uint32_t i = 0; i < 5000; ++i) record.AddFrame(uint8_t(i % 3 == 0 ? 0x10 : 0x80), false);
    record.AddFrame(0x20, false);
    record.AddFrame(0x20, false);
    char tail[KeyRecord::TailCapacity];
    const std::string crashed = file.Text + std::string(record.Unwritten(), record.UnwrittenLength()) +
                                std::string(tail, record.FormatTail(tail));
    ASSERT_FALSE(file.Writes.empty());
    EXPECT_TRUE(crashed.ends_with(" 20*2\n") || crashed.ends_with("\n20*2\n")) << crashed.substr(crashed.size() - 20);
    ASSERT_TRUE(record.Finish());
    EXPECT_EQ(crashed, file.Text);
    EXPECT_EQ(record.FormatTail(tail), 0u) << "after Finish there is nothing left to complete";
}

// A write that fails is known at once, and nothing is written after it: the file keeps a
// whole start of the game, never one with a hole in it.
TEST(KeyRecordTest, AFailedWriteIsKnownAtOnceAndEndsTheWriting) {
    WrittenFile file;
    KeyRecord record(&WrittenFile::Write, &file);
    record.Begin({1});
    EXPECT_FALSE(record.Failed());
    for (uint32_t i = 0; i < KeyRecord::FramesPerWrite; ++i) record.AddFrame(0x10, false);
    file.Fails = true;
    for (uint32_t i = 0; i < KeyRecord::FramesPerWrite; ++i) record.AddFrame(0x20, false);
    EXPECT_TRUE(record.Failed());
    file.Fails = false;
    for (uint32_t i = 0; i < 3 * KeyRecord::FramesPerWrite; ++i) record.AddFrame(0x40, false);
    char tail[KeyRecord::TailCapacity];
    EXPECT_EQ(record.UnwrittenLength(), 0u);
    EXPECT_EQ(record.FormatTail(tail), 0u);
    EXPECT_FALSE(record.Finish());
    EXPECT_EQ(file.Text, "# seed 1\n10*60");

    WrittenFile full;
    full.Fails = true;
    KeyRecord never(&WrittenFile::Write, &full);
    never.Begin({1});
    EXPECT_TRUE(never.Failed()) << "the seed line's write already fails";
}

}  // namespace
}  // namespace zirk
