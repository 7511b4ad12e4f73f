#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/key_record.h"
#include "script/key_script.h"
#include "platform/web/cell_changes.h"
#include "platform/web/frame_pacer.h"
#include "platform/web/page_record.h"
#include "platform/web/page_results.h"
#include "platform/web/sound_cues.h"
#include "state/player_state.h"
#include "platform/web/web_keys.h"

namespace zirk {
namespace {

// Frames run in one second of display refreshes at the given rate, with refresh times
// jittered by up to jitterMs either way.
int FramesInOneSecond(double hertz, double jitterMs) {
    FramePacer pacer;
    int frames = 0;
    const int refreshes = static_cast<int>(hertz * 10);
    for (int i = 0; i <= refreshes; ++i) {
        const double jitter = (i % 2 == 0 ? 1 : -1) * jitterMs;
        frames += pacer.FramesDue(1000.0 * i / hertz + jitter);
    }
    return frames / 10;
}

TEST(FramePacerTest, SixtyFramesASecondOnCommonDisplays) {
    struct Case { double Hertz; double JitterMs; };
    for (const Case c : {Case{60, 0}, Case{60, 0.4}, Case{120, 0}, Case{120, 0.4}, Case{144, 0}, Case{144, 0.4}, Case{240, 0.2}}) {
        EXPECT_EQ(FramesInOneSecond(c.Hertz, c.JitterMs), 60) << c.Hertz << " Hz, jitter " << c.JitterMs;
    }
    // Slower refreshes (a slow display, a slow device) get several frames each.
    EXPECT_EQ(FramesInOneSecond(30, 0), 60);
    EXPECT_EQ(FramesInOneSecond(20, 0.4), 60);
    EXPECT_EQ(FramesInOneSecond(15, 0), 60);
    EXPECT_EQ(FramesInOneSecond(10, 0), 60);
    // Slower still, the game slows down rather than running bursts it cannot keep up.
    EXPECT_LT(FramesInOneSecond(8, 0), 60);
}

TEST(FramePacerTest, FirstFrameAtOnceThenNeverEarlyCatchUpAndNoBurstAfterAStall) {
    FramePacer pacer;
    EXPECT_EQ(pacer.FramesDue(5000), 1);
    EXPECT_EQ(pacer.FramesDue(5010), 0);
    EXPECT_EQ(pacer.FramesDue(5017), 1);
    // Two seconds hidden: one frame, then the 60 Hz schedule from there.
    EXPECT_EQ(pacer.FramesDue(7017), 1);
    EXPECT_EQ(pacer.FramesDue(7018), 0);
    EXPECT_EQ(pacer.FramesDue(7030), 0);
    EXPECT_EQ(pacer.FramesDue(7034), 1);
    // A few frames late: they are made up at once.
    EXPECT_EQ(pacer.FramesDue(7084), 3);
    EXPECT_EQ(pacer.FramesDue(7085), 0);
    // Far behind but within the stall: at most six a refresh until caught up.
    EXPECT_EQ(pacer.FramesDue(7384), FramePacer::MostFramesPerRefresh);
    EXPECT_EQ(pacer.FramesDue(7385), FramePacer::MostFramesPerRefresh);
    EXPECT_EQ(pacer.FramesDue(7386), 6);
    EXPECT_EQ(pacer.FramesDue(7387), 0);
    // Restart: the next refresh runs one and the schedule starts from it.
    pacer.Restart();
    EXPECT_EQ(pacer.FramesDue(9000), 1);
    EXPECT_EQ(pacer.FramesDue(9001), 0);
}

TEST(CellChangesTest, EachChangedCellOnceUntilDrawnAndEveryCellAfterAll) {
    CellChanges changes;
    ScreenBuffer a{}, b{};
    b.Cells[7].Char = u'x';
    b.Cells[3999].Attributes = 0x1F;
    changes.Compare(a, b);
    // Changed back in the next frame, before the page drew: still to be drawn.
    changes.Compare(b, a);
    ASSERT_EQ(changes.Count(), 2);
    EXPECT_EQ(changes.Cells()[0], 7);
    EXPECT_EQ(changes.Cells()[1], 3999);
    changes.Clear();
    changes.Compare(a, a);
    EXPECT_EQ(changes.Count(), 0);
    changes.Compare(a, b);
    changes.All();
    EXPECT_EQ(changes.Count(), ScreenCellCount);
}

TEST(SoundCuesTest, EachChangeOfTheRecordIsOneCueUntilTaken) {
    PlayerState player{};
    SoundCues cues;
    cues.Begin(player);
    cues.AfterFrame(player);
    EXPECT_EQ(cues.Take(), 0u);

    struct Case { const char* Name; void (*Change)(PlayerState&); uint32_t Cue; };
    const Case cases[] = {
        {"lock", [](PlayerState& p) { p.Phase = GamePhase::Lock; }, SoundCue::Lock},
        {"three rows", [](PlayerState& p) { p.ClearedRows = 0b1110; }, SoundCue::Clear | (3u << SoundCue::RowsShift)},
        {"section", [](PlayerState& p) { p.Section = 1; }, SoundCue::SectionEnd},
        {"grade", [](PlayerState& p) { p.Grade = 2; }, SoundCue::GradeUp},
        {"medal", [](PlayerState& p) { p.Medals[Medal::COmbo] = 1; }, SoundCue::MedalWon},
        {"top-out", [](PlayerState& p) { p.StateFlags |= StateFlags::GameOver; }, SoundCue::TopOut},
    };
    for (const Case& c : cases) {
        PlayerState changed{};
        cues.Begin(changed);
        c.Change(changed);
        cues.AfterFrame(changed);
        EXPECT_EQ(cues.Take(), c.Cue) << c.Name;
        // The same record a frame later: nothing new.
        cues.AfterFrame(changed);
        EXPECT_EQ(cues.Take(), 0u) << c.Name;
    }
    // Two frames before the page looks: both cues.
    PlayerState twice{};
    cues.Begin(twice);
    twice.Phase = GamePhase::Lock;
    cues.AfterFrame(twice);
    twice.Grade = 1;
    cues.AfterFrame(twice);
    EXPECT_EQ(cues.Take(), SoundCue::Lock | SoundCue::GradeUp);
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

struct Frame {
    uint8_t Keys;
    bool Escape;
};

// What the terminal's --record writes for the same frames: the text the page must give.
std::string Recorded(uint32_t seed, const std::vector<Frame>& frames, size_t count) {
    std::string text;
    KeyRecord record(
        [](void* context, const char* bytes, size_t length) {
            static_cast<std::string*>(context)->append(bytes, length);
            return true;
        },
        &text);
    record.Begin({seed});
    for (size_t i = 0; i < count; ++i) record.AddFrame(frames[i].Keys, frames[i].Escape);
    EXPECT_TRUE(record.Finish());
    return text;
}

// One PageRecord for the tests: it is large.
PageRecord& SharedRecord() {
    static PageRecord record;
    return record;
}

TEST(PageRecordTest, RunsOfEqualFramesAndTheEscapeFrame) {
    PageRecord& record = SharedRecord();
    record.Begin({4294967295u});
    for (int i = 0; i < 3; ++i) record.AddFrame(0x00, false);
    record.AddFrame(0x10, false);
    record.AddFrame(0x00, false);
    record.AddFrame(0x00, true);
    record.AddFrame(0x4A, true);
    EXPECT_STREQ(record.Script(), "# seed 4294967295\n00*3 10 00 esc esc:4a\n");
    EXPECT_EQ(record.FrameCount(), 7u);

    record.Begin({0});
    EXPECT_STREQ(record.Script(), "# seed 0\n");
    EXPECT_EQ(record.FrameCount(), 0u);
}

// Asked at any frame, the page has the record of the game so far, as the terminal would
// have written it had the game ended there; asking changes nothing that follows.
TEST(PageRecordTest, TheGameSoFarAtAnyFrameAcrossManyChunks) {
    std::vector<Frame> frames;
    for (uint32_t i = 0; i < 40000; ++i) frames.push_back({uint8_t((i / 3 * 37) & 0xFE), i % 4999 == 4998});
    PageRecord& record = SharedRecord();
    record.Begin({31337});
    for (size_t i = 0; i < frames.size(); ++i) {
        if (i % 2719 == 0 || (i > 12000 && i < 12100)) {
            ASSERT_EQ(record.Script(), Recorded(31337, frames, i)) << "after " << i << " frames";
        }
        record.AddFrame(frames[i].Keys, frames[i].Escape);
    }
    const std::string whole = Recorded(31337, frames, frames.size());
    ASSERT_GT(whole.size(), 8 * KeyRecord::BufferCapacity);
    EXPECT_EQ(record.Script(), whole);
    EXPECT_EQ(record.FrameCount(), frames.size());
}

// When the text would outgrow its room the record stops at a whole token and a comment
// after its seed line says after how many frames, as a script that zirk-sim plays for
// exactly those frames, with the seed line's practice settings still read.
TEST(PageRecordTest, SixteenTokensALineAndCutShortWhenFull) {
    std::vector<Frame> frames;
    for (size_t i = 0; i < PageRecord::Capacity / 2; ++i) frames.push_back({uint8_t(i & 1), false});
    PageRecord& record = SharedRecord();
    for (const PracticeSettings practice : {PracticeSettings{}, PracticeSettings{true, 500}}) {
        record.Begin({1, practice});
        for (const Frame& frame : frames) record.AddFrame(frame.Keys, frame.Escape);
        const uint32_t kept = record.FrameCount();
        ASSERT_LT(kept, frames.size());
        record.AddFrame(0x00, true);
        EXPECT_EQ(record.FrameCount(), kept) << "frames after the cut are dropped";

        const std::string text = record.Script();
        const std::string seedLine = std::string(practice.Any() ? "# seed 1, practice visible from 500" : "# seed 1") +
                                     "\n# cut short after " + std::to_string(kept) + " frames\n";
        EXPECT_EQ(text.substr(0, seedLine.size()), seedLine);
        EXPECT_EQ(text.substr(seedLine.size(), 48), "00 01 00 01 00 01 00 01 00 01 00 01 00 01 00 01\n");
        EXPECT_EQ(text.substr(seedLine.size()), Recorded(1, frames, kept).substr(std::string("# seed 1\n").size()));
        EXPECT_LE(text.size(), PageRecord::Capacity + seedLine.size());
        EXPECT_EQ(record.Script(), text) << "asking again gives the same text";
        const KeyScriptParse parsed = ParseKeyScript(text);
        ASSERT_TRUE(parsed.Ok) << parsed.Error;
        EXPECT_EQ(parsed.Script.Practice, practice);
        EXPECT_EQ(parsed.Script.FrameCount, kept);
    }

    // Playing again starts a whole record.
    record.Begin({4294967295u});
    record.AddFrame(0x10, false);
    EXPECT_STREQ(record.Script(), "# seed 4294967295\n10\n");
}

TEST(PageRecordTest, APracticeGameNamesItsSettingsOnTheSeedLine) {
    PageRecord record;
    record.Begin({12, PracticeSettings{true, 500}});
    record.AddFrame(0, false);
    EXPECT_STREQ(record.Script(), "# seed 12, practice visible from 500\n00\n");
}

// A game with a frame in step mode has its seed line say so from then on, also after a cut,
// in the one order of the setting's words; the frames stay as they were.
TEST(PageRecordTest, AStepModeGameIsMarkedOnItsSeedLine) {
    PageRecord& record = SharedRecord();
    for (const PracticeSettings practice : {PracticeSettings{}, PracticeSettings{true, 500}}) {
        for (const bool cut : {false, true}) {
            record.Begin({7, practice});
            const size_t frames = cut ? PageRecord::Capacity / 2 : 40;
            for (size_t i = 0; i < frames; ++i) record.AddFrame(uint8_t(i & 1), false);
            const std::string before = record.Script();
            record.MarkStepped();
            record.MarkStepped();
            const std::string text = record.Script();
            const std::string line = practice.Any() ? "# seed 7, practice visible from 500" : "# seed 7";
            const std::string marked = practice.Any() ? line + " stepped" : line + ", stepped";
            EXPECT_EQ(text, marked + before.substr(line.size()));
            const KeyScriptParse parsed = ParseKeyScript(text);
            ASSERT_TRUE(parsed.Ok) << parsed.Error;
            EXPECT_EQ(parsed.Script.Identity(), GameIdentity(7, practice, true));
        }
    }
}

PlayerState PlayedTo(uint16_t level, uint16_t grade) {
    PlayerState player{};
    player.Phase = GamePhase::Active;
    player.Level = level;
    player.Grade = grade;
    return player;
}

// The page keeps what the browser hands back: a game kept twice (put away, then ended) is
// one game, a game still in Ready none, and a practice game is ranked in its own table.
// A record in which a key was pressed: the games these tests keep were played.
constexpr const char* PlayedRecord = "# seed 1\n01*30\n";

TEST(PageResultsTest, KeepsEachGameOnceAndRanksPracticeApart) {
    PageResults results;
    std::string line, newBests;
    PlayerState ready{};
    ready.Phase = GamePhase::Ready;
    EXPECT_FALSE(results.Keep(ready, GameEnding::Escape, GameIdentity{1}, 50,
                              PlayedRecord, "20261219-050000-000.keys", line, newBests));
    EXPECT_FALSE(results.Keep(PlayedTo(5, 1), GameEnding::Escape, GameIdentity{1}, 50,
                              PlayedRecord, "../evil.keys", line, newBests));

    ASSERT_TRUE(results.Keep(PlayedTo(20, 2), GameEnding::Stopped, GameIdentity{1}, 900,
                             PlayedRecord, "20261219-050000-000.keys", line,
                             newBests));
    ASSERT_TRUE(results.Keep(PlayedTo(30, 3), GameEnding::TopOut, GameIdentity{1}, 1200,
                             PlayedRecord, "20261219-050000-000.keys", line,
                             newBests));
    const std::string kept = line;
    ASSERT_TRUE(results.Keep(PlayedTo(90, 5), GameEnding::TopOut, GameIdentity{2, {true, 0}}, 3000,
                             PlayedRecord, "20261219-050100-000.keys", line, newBests));

    // Read a part at a time, as the page reads its index.
    PageResults loaded;
    loaded.Add(kept + "\n");
    loaded.Add(line + "\nnot a results line\n");
    EXPECT_EQ(loaded.Count(), 2u);
    const std::string list = loaded.ListJson();
    EXPECT_EQ(list, results.ListJson());
    EXPECT_NE(list.find("{\"setting\":\"\",\"games\":[{\"file\":\"20261219-050000-000.keys\",\"row\":\"6  level 30"),
              std::string::npos)
        << list;
    EXPECT_NE(list.find("{\"setting\":\"practice visible\",\"games\":[{\"file\":\"20261219-050100-000.keys\""),
              std::string::npos)
        << list;
    // Newest first, each game once.
    EXPECT_NE(list.find("\"recent\":[{\"file\":\"20261219-050100-000.keys\""), std::string::npos) << list;
    const std::string recent = list.substr(list.find("\"recent\""));
    EXPECT_EQ(recent.find("050000-000.keys"), recent.rfind("050000-000.keys")) << list;
    // The practice game set no best of the real game.
    loaded.GameStarted("");
    EXPECT_EQ(loaded.Bests().Grade, 3);
}

// A name another tab took first moves the game to the next one; a game the browser could
// not keep leaves the results and the bests; the index record has what a progress chart reads.
TEST(PageResultsTest, ATakenNameMovesAndAGameNotKeptLeaves) {
    PageResults results;
    std::string line, newBests;
    PlayerState player = PlayedTo(150, 4);
    player.Grading.SectionTimes[0] = GameClock{0, 40, 12};
    player.Clock = GameClock{1, 2, 3};
    ASSERT_TRUE(results.Keep(player, GameEnding::TopOut, GameIdentity{7}, 4000,
                             PlayedRecord, "20261219-050000-000.keys", line, newBests));
    const std::string first = line;
    ASSERT_TRUE(results.Keep(PlayedTo(300, 6), GameEnding::TopOut, GameIdentity{8}, 8000,
                             PlayedRecord, "20261219-050000-001.keys", line,
                             newBests));
    results.GameStarted("");
    EXPECT_EQ(results.Bests().Grade, 6);

    EXPECT_FALSE(results.Rename("20261219-060000-000.keys", "20261219-060000-001.keys"));
    EXPECT_FALSE(results.Rename("20261219-050000-000.keys", "../evil.keys"));
    ASSERT_TRUE(results.Rename("20261219-050000-000.keys", "20261219-050000-002.keys"));
    EXPECT_EQ(results.IndexRecordOf("20261219-050000-000.keys"), "");
    const std::string record = results.IndexRecordOf("20261219-050000-002.keys");
    std::string movedLine = first;
    movedLine.replace(movedLine.find("05:00:00.000Z"), 13, "05:00:00.002Z");
    movedLine.replace(movedLine.find("050000-000"), 10, "050000-002");
    EXPECT_EQ(record, "{\"file\":\"20261219-050000-002.keys\",\"line\":\"" + movedLine +
                          "\",\"date\":\"2026-12-19T05:00:00.002Z\",\"setting\":\"\",\"end\":\"topout\","
                          "\"grade\":\"5\",\"gradeIndex\":4,\"level\":150,\"score\":0,\"time\":\"01:02:05\","
                          "\"timeFrames\":3723,\"sections\":[\"00:40:20\",null,null,null,null,null,null,null,null,null],"
                          "\"sectionFrames\":[2412,null,null,null,null,null,null,null,null,null]}");
    EXPECT_EQ(IndexRecordOfLine(movedLine), record);
    EXPECT_EQ(IndexRecordOfLine("not a line"), "");

    results.Forget("20261219-050000-001.keys");
    EXPECT_EQ(results.Count(), 1u);
    EXPECT_EQ(results.Bests().Grade, 4);
}

// A best game read from the index without its pace (kept before the page kept paces) is
// asked for once; its record gives it, and then nothing more is asked.
TEST(PageResultsTest, ABestGameWithoutItsPaceIsAskedForOnce) {
    PageResults source;
    std::string line, newBests;
    ASSERT_TRUE(source.Keep(PlayedTo(30, 3), GameEnding::TopOut, GameIdentity{1}, 1200, PlayedRecord,
                            "20261219-050000-000.keys", line, newBests));
    PageResults results;
    results.Add(line);
    results.GameStarted("");
    EXPECT_EQ(results.PaceWanted(), "20261219-050000-000.keys");
    EXPECT_FALSE(results.BestPace().Any);
    const std::string pace = results.FindPace("20261219-050000-000.keys", PlayedRecord);
    EXPECT_EQ(pace, source.PaceLineOf("20261219-050000-000.keys"));
    EXPECT_TRUE(results.BestPace().Any);
    EXPECT_EQ(results.PaceWanted(), "");
    // A record that does not play is tried once.
    PageResults other;
    other.Add(line);
    EXPECT_EQ(other.FindPace("20261219-050000-000.keys", "not a record"), "");
    EXPECT_EQ(other.PaceWanted(), "");
}

}  // namespace
}  // namespace zirk
