/*
 * Follows the practice settings from text into a game: they are read from the command line's
 * option or the seed line's words, written into a key record, and applied to player 0. The first
 * tests handle text alone, while PracticeGameTest plays on the headless host and so needs the
 * game's globals reset before each game. The last test holds the game without settings to a fixed
 * fingerprint, so that practice cannot change it unnoticed.
 */
#include "host/practice.h"

#include <gtest/gtest.h>

#include <string>

#include "state/game_records.h"
#include "state/player_state.h"
#include "state/playfield.h"
#include "host/key_record.h"
#include "host/main_loop.h"
#include "platform/headless/headless_host.h"
#include "render/screen_buffer.h"
#include "tests/support/autoplayer.h"

namespace zirk {
namespace {

// The command line's form and the seed line's words, each read back as the settings.
TEST(PracticeSettingsTest, ReadsTheOptionAndTheWords) {
    // The option takes its two parts in either order, but the words are written with "visible"
    // first. The last case therefore has no words of its own to be compared with.
    const struct {
        const char* option;
        const char* words;
        PracticeSettings practice;
    } cases[] = {
        {"visible", "visible", {true, 0}},
        {"from=100", "from 100", {false, 100}},
        {"from=900", "from 900", {false, 900}},
        {"visible,from=500", "visible from 500", {true, 500}},
        {"from=500,visible", nullptr, {true, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        PracticeSettings read;
        std::string error;
        EXPECT_TRUE(ParsePracticeOption(c.option, read, error)) << error;
        EXPECT_EQ(read, c.practice);
        if (c.words == nullptr) continue;
        char words[PracticeWordsCapacity];
        // The returned length leaves out the terminating zero, so it equals the string's size.
        EXPECT_EQ(FormatPracticeWords(c.practice, words), std::string(c.words).size());
        EXPECT_STREQ(words, c.words);
        // Blanks and tabs around the words are accepted.
        EXPECT_TRUE(ParsePracticeWords(std::string(" ") + c.words + " \t", read, error)) << error;
        EXPECT_EQ(read, c.practice);
    }
}

// Anything but the two settings, each once, is refused with one line naming it.
TEST(PracticeSettingsTest, RefusesOtherLevelsAndWords) {
    // Refusal depends on spelling as well as value: 0x1F4 is 500, an accepted level, yet is turned
    // down as written, and so is 0100. A trailing comma leaves an empty last part, named as "".
    const struct {
        const char* text;
        bool option;  // else the seed line's words
        const char* named;
    } cases[] = {
        {"from=150", true, "\"150\""},
        {"from=1000", true, "\"1000\""},
        {"from=0", true, "\"0\""},
        {"from=+500", true, "\"+500\""},
        {"from=0x1F4", true, "\"0x1F4\""},
        {"from=0100", true, "\"0100\""},
        {"fast", true, "\"fast\""},
        {"visible,", true, "\"\""},
        {"", true, "\"\""},
        {"visible,visible", true, "twice"},
        {"from=100,from=200", true, "twice"},
        {"from 150", false, "\"150\""},
        {"from", false, "\"\""},
        {"visible from 500 fast", false, "\"fast\""},
        {"Visible", false, "\"Visible\""},
        {"", false, "no practice setting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PracticeSettings read;
        std::string error;
        EXPECT_FALSE(c.option ? ParsePracticeOption(c.text, read, error) : ParsePracticeWords(c.text, read, error));
        // The message must quote the part that was refused and, as the next check shows, stay on
        // one line.
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// A practice game's record names its settings after the seed line's comma.
TEST(PracticeSettingsTest, RecordsSeedLineNamesTheSettings) {
    // The seed is the largest 32-bit value, so a signed conversion would show up as a minus sign.
    // Without settings the line ends at the seed, with no comma.
    const struct {
        PracticeSettings practice;
        const char* line;
    } cases[] = {
        {{}, "# seed 4294967295\n"},
        {{true, 0}, "# seed 4294967295, practice visible\n"},
        {{false, 500}, "# seed 4294967295, practice from 500\n"},
        {{true, 900}, "# seed 4294967295, practice visible from 900\n"},
    };
    for (const auto& c : cases) {
        std::string text;
        // Captures nothing and gets the string through context, as the record's sink expects.
        KeyRecord record([](void* context, const char* bytes, size_t count) {
            static_cast<std::string*>(context)->append(bytes, count);
            return true;
        }, &text);
        record.Begin({4294967295u, c.practice});
        // No frame was recorded between Begin and Finish, so the text is the seed line and nothing
        // more.
        EXPECT_TRUE(record.Finish());
        EXPECT_EQ(text, c.line);
    }
}

class PracticeGameTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameGlobals(); }
    void TearDown() override { ResetGameGlobals(); }

    // A game over the headless host with no keys, for the given frames.
    static void Play(const PracticeSettings& practice, uint32_t frames) {
        HeadlessHost host(0, {});
        // Must come before RunGame, since player 0's record takes the settings in the first frame.
        host.SetPractice(practice);
        RunGame(host, frames);
    }
};

// What each choice of settings gives player 0 once its first frame has made the record again.
TEST_F(PracticeGameTest, SettingsGoIntoPlayerZerosRecord) {
    // "visible" clears the bit 0x0010: 0x0032 becomes 0x0022. The section is the level divided by
    // 100, so 500 gives 5, and RotateSection has its own steps: 0 at 100, 1 at 500, 2 at 900.
    const struct {
        const char* name;
        PracticeSettings practice;
        uint16_t modeFlags, level, section;
        uint8_t rotateSection;
    } cases[] = {
        {"none", {}, 0x0032, 0, 0, 0},
        {"visible", {true, 0}, 0x0022, 0, 0, 0},
        {"from=100", {false, 100}, 0x0032, 100, 1, 0},
        {"from=900", {false, 900}, 0x0032, 900, 9, 2},
        {"visible,from=500", {true, 500}, 0x0022, 500, 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameGlobals();
        Play(c.practice, 1);
        const PlayerState& p = Players[0];
        EXPECT_EQ(p.ModeFlags, c.modeFlags);
        EXPECT_EQ(p.Level, c.level);
        EXPECT_EQ(p.Section, c.section);
        EXPECT_EQ(p.RotateSection, c.rotateSection);
        EXPECT_EQ(p.LockDelay, 30);  // 30 up to level 900; 17 only from 901
        EXPECT_EQ(p.LockTimer, 30);
        EXPECT_EQ(p.Phase, GamePhase::Ready);
        // A later start does not pretend that time has passed: the clock, the section times and
        // the section's start are zero whatever the level.
        EXPECT_EQ(ClockFrames(p.Clock), 0u);
        for (const GameClock& time : p.Grading.SectionTimes) EXPECT_EQ(ClockFrames(time), 0u);
        EXPECT_EQ(ClockFrames(p.Grading.SectionStart), 0u);
        EXPECT_EQ(Players[1].ModeFlags, ModeFlags::PlayerOne) << "player 1 is never practised";
    }
}

// Played on: a visible stack flashes and stays, where the real game's fades and hides; a
// later start climbs from its level inside its section, the sections before it untimed.
TEST_F(PracticeGameTest, PracticeGamesPlayOnWithTheirSettings) {
    // Counts filled cells that carry all the given flags; with 0 the test holds for any cell, so
    // it counts the whole stack. Row 0 and the first and last columns are left out.
    const auto stackCells = [](uint8_t flags) {
        int count = 0;
        for (int row = 1; row < PlayfieldRows; ++row) {
            for (int column = 1; column + 1 < PlayfieldColumns; ++column) {
                const FieldCell& cell = Playfields[0].At(row, column);
                if (cell.Kind != PieceType::Empty && (cell.Flags & flags) == flags) ++count;
            }
        }
        return count;
    };
    Play({}, 700);
    EXPECT_GT(stackCells(CellFlags::Hidden), 0) << "the real game hides its first blocks";

    ResetGameGlobals();
    Play({true, 0}, 700);
    // More than four cells means that more than one piece has come to rest, so the zeros below are
    // not those of an almost empty field.
    EXPECT_GT(stackCells(0), 4);
    EXPECT_EQ(stackCells(CellFlags::Fading), 0);
    EXPECT_EQ(stackCells(CellFlags::Hidden), 0);

    ResetGameGlobals();
    Play({false, 300}, 700);
    const PlayerState& p = Players[0];
    // The level has risen but stays below 400, so section 3 is still open and no section has a
    // time to store.
    EXPECT_GT(p.Level, 300);
    EXPECT_LT(p.Level, 400);
    EXPECT_EQ(p.Section, 3);
    EXPECT_GT(ClockFrames(p.Clock), 0u);
    for (const GameClock& time : p.Grading.SectionTimes) EXPECT_EQ(ClockFrames(time), 0u);
    EXPECT_GT(stackCells(CellFlags::Hidden), 0) << "from=L alone keeps the stack invisible";
}

// The real game, frame for frame as it was before practice existed: a fingerprint of every
// frame's grid, stack and main counters over an autoplayed game, taken from that build.
TEST_F(PracticeGameTest, GameWithoutSettingsRunsTheSameFramesAsBefore) {
    constexpr uint64_t FnvOffset = 14695981039346656037ull;
    constexpr uint64_t FnvPrime = 1099511628211ull;
    uint64_t hash = FnvOffset;
    // 64-bit FNV-1a over the value's four bytes, lowest first. The hash depends on order, so
    // moving, adding or dropping a mix call changes the expected number even when the game is the
    // same.
    const auto mix = [&](uint32_t value) {
        for (int i = 0; i < 4; ++i) hash = (hash ^ ((value >> (8 * i)) & 0xFF)) * FnvPrime;
    };
    testing::Autoplayer autoplayer(11);
    // The hook both records and plays: it mixes in the state as it finds it, then picks the next
    // keys from that state. A change in the game thus also changes the keys that follow.
    auto hook = [&](HeadlessHost& host, uint32_t) {
        // Character in the low 16 bits, attributes in the high 16, so one call covers the cell.
        for (const CharInfo& cell : GameScreen.Cells) mix(uint32_t{cell.Char} | uint32_t{cell.Attributes} << 16);
        for (const FieldCell& cell : Playfields[0].Cells) mix(uint32_t{cell.Flags} | uint32_t{cell.Kind} << 8 | uint32_t{cell.FadeTimer} << 16);
        const PlayerState& p = Players[0];
        mix(p.Level);
        mix(p.Score);
        mix(ClockFrames(p.Clock));
        mix(p.StateFlags);
        mix(uint32_t{p.ModeFlags} | uint32_t{p.Phase} << 16);
        // PieceY is converted to unsigned so that a negative row also has one fixed byte pattern.
        mix(static_cast<uint32_t>(p.PieceY));
        mix(uint32_t{p.Grade} | uint32_t{p.Section} << 16);
        host.Keys[0] = autoplayer.NextKeys(p);
    };
    HeadlessHost host(7, {});
    host.SetFrameHook(hook);
    RunGame(host, 6000);
    // Makes sure the fingerprint covers the passage from one section to the next.
    EXPECT_GT(Players[0].Level, 100) << "the game reaches past its first section";
    EXPECT_EQ(hash, 7805180705856297292u);
}

}  // namespace
}  // namespace zirk
