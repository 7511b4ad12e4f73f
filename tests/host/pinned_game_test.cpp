// A long recorded game whose outcome is written here: the first check that fails when any
// change alters the game, frame counts, delays and drawing included.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/main_loop.h"
#include "platform/headless/headless_host.h"
#include "render/screen_buffer.h"
#include "script/script_file.h"
#include "script/text_output.h"
#include "state/game_records.h"
#include "state/player_state.h"

namespace zirk {
namespace {

// FNV-1a over every cell's character and attributes, row 0 first.
uint32_t ScreenHash(const ScreenBuffer& screen) {
    uint32_t hash = 2166136261u;
    for (const auto& cell : screen.Cells) {
        for (const uint32_t part : {static_cast<uint32_t>(cell.Char), static_cast<uint32_t>(cell.Attributes)}) {
            hash = (hash ^ (part & 0xFF)) * 16777619u;
            hash = (hash ^ (part >> 8)) * 16777619u;
        }
    }
    return hash;
}

TEST(PinnedGame, ACarefulAutoplayersLongGameEndsAsRecorded) {
    KeyScript script;
    std::string error;
    ASSERT_TRUE(ReadScriptFile(ZIRK_PINNED_GAME, script, error)) << error;
    ASSERT_TRUE(script.HasSeed);
    ASSERT_GE(script.FrameCount, 20000u);

    ResetGameGlobals();
    HeadlessHost host(script.Seed, std::move(script.Runs));
    const GameEnd end = RunGame(host, 60000);

    ASSERT_EQ(end, GameEnd::GameOver);
    EXPECT_EQ(host.PresentCount(), 21941u);
    const PlayerState& player = Players[0];
    EXPECT_EQ(player.Score, 17533u);
    EXPECT_EQ(player.Level, 398);
    EXPECT_EQ(player.Grade, 6);  // shown as "3"
    EXPECT_EQ(player.Grading.InternalGrade, 8);
    EXPECT_EQ(player.Clock.Minutes, 6);
    EXPECT_EQ(player.Clock.Seconds, 4);
    EXPECT_EQ(player.Clock.Frames, 0);
    ASSERT_TRUE(host.ReportShown());
    std::string report;
    AppendUtf8(report, host.ReportText());
    EXPECT_EQ(report,
              "Grade:\t\t 3\nLevel:\t\t398\nScore:\t\t17533\nTime:\t\t06:04:00\nMedal AllClear:\tNone\n"
              "Medal SectionTime:\tGold\nMedal SKill:\tNone\nMedal REcovery:\tNone\nMedal ROtate:\tNone\n"
              "Medal COmbo:\tNone");
    EXPECT_EQ(ScreenHash(GameScreen), 0xb8fa44b5u);
}

}  // namespace
}  // namespace zirk
