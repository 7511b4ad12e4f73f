#include <gtest/gtest.h>

#include <string>

#include "platform/web/frame_pacer.h"
#include "platform/web/game_record.h"
#include "platform/web/web_keys.h"

namespace zirk {
namespace {

// Frames run in one second of display refreshes at the given rate, with refresh times
// jittered by up to jitterMs either way.
int FramesInOneSecond(double hertz, double jitterMs) {
    FramePacer pacer;
    int frames = 0;
    const int refreshes = static_cast<int>(hertz * 10);
    for (int i = 0; i < refreshes; ++i) {
        const double jitter = (i % 2 == 0 ? 1 : -1) * jitterMs;
        if (pacer.FrameDue(1000.0 * i / hertz + jitter)) ++frames;
    }
    return frames / 10;
}

TEST(FramePacerTest, SixtyFramesASecondOnCommonDisplays) {
    struct Case { double Hertz; double JitterMs; };
    for (const Case c : {Case{60, 0}, Case{60, 0.4}, Case{120, 0}, Case{120, 0.4}, Case{144, 0}, Case{144, 0.4}, Case{240, 0.2}}) {
        EXPECT_EQ(FramesInOneSecond(c.Hertz, c.JitterMs), 60) << c.Hertz << " Hz, jitter " << c.JitterMs;
    }
    // A 30 Hz display can only give one frame per refresh.
    EXPECT_EQ(FramesInOneSecond(30, 0), 30);
}

TEST(FramePacerTest, FirstFrameAtOnceThenNeverEarlyAndNoBurstAfterAStall) {
    FramePacer pacer;
    EXPECT_TRUE(pacer.FrameDue(5000));
    EXPECT_FALSE(pacer.FrameDue(5010));
    EXPECT_TRUE(pacer.FrameDue(5017));
    // Two seconds hidden: one frame, then the 60 Hz schedule from there.
    EXPECT_TRUE(pacer.FrameDue(7017));
    EXPECT_FALSE(pacer.FrameDue(7018));
    EXPECT_FALSE(pacer.FrameDue(7030));
    EXPECT_TRUE(pacer.FrameDue(7034));
    // A few frames late: they are made up, one per refresh.
    EXPECT_TRUE(pacer.FrameDue(7084));
    EXPECT_TRUE(pacer.FrameDue(7085));
}

TEST(WebKeysTest, HeldFromPressToReleaseAndATapBetweenSamplesIsOneFrame) {
    WebKeys keys;
    keys.Press(0x10);
    EXPECT_EQ(keys.Sample(), 0x10);
    keys.Press(0x10);  // auto-repeat
    EXPECT_EQ(keys.Sample(), 0x10);
    keys.Release(0x10);
    EXPECT_EQ(keys.Sample(), 0x00);

    keys.Press(0x20);
    keys.Release(0x20);
    keys.Press(0x08);
    EXPECT_EQ(keys.Sample(), 0x28);
    EXPECT_EQ(keys.Sample(), 0x08);

    keys.ReleaseAll();
    EXPECT_EQ(keys.Sample(), 0x00);
}

TEST(GameRecordTest, RunsOfEqualFramesAndTheEscapeFrame) {
    GameRecord record;
    for (int i = 0; i < 3; ++i) record.AddFrame(0x00, false);
    record.AddFrame(0x10, false);
    record.AddFrame(0x00, false);
    record.AddFrame(0x00, true);
    record.AddFrame(0x4A, true);
    std::string text;
    record.AppendScript(text, 4294967295u);
    EXPECT_EQ(text, "# seed 4294967295\n00*3 10 00 esc esc:4a\n");
    EXPECT_EQ(record.FrameCount(), 7u);

    record.Clear();
    text.clear();
    record.AppendScript(text, 0);
    EXPECT_EQ(text, "# seed 0\n\n");
}

TEST(GameRecordTest, SixteenTokensALineAndCutShortWhenFull) {
    static GameRecord record;
    record.Clear();
    for (size_t i = 0; i < GameRecord::RunCapacity + 5; ++i) record.AddFrame(static_cast<uint8_t>(i & 1), false);
    std::string text;
    record.AppendScript(text, 1);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "# seed 1, cut short after 65536 frames\n");
    EXPECT_EQ(text.substr(text.find('\n') + 1, 48), "00 01 00 01 00 01 00 01 00 01 00 01 00 01 00 01\n");
    EXPECT_EQ(record.FrameCount(), GameRecord::RunCapacity);
}

}  // namespace
}  // namespace zirk
