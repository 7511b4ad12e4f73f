/*
 * Checks how the text of a bindings file becomes the keys in force, the palette shown or one
 * refusal with its line. Text goes through ParseKeyBindings, and the resulting bindings are
 * flattened by Keys into a single line, so one string comparison covers every action at once.
 * Further tests look keys up by their codes, print bindings and parse them back, and load them
 * from a stream or a path. Each test builds its own bindings; what they share is the constant
 * tables and the expected Defaults line.
 */
#include "host/key_bindings.h"
#include "host/key_bindings_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "state/input_state.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zirk {
namespace {

// Every action's keys in one line, "left=h|right=Right|...".
std::string Keys(const KeyBindings& bindings) {
    // Actions come out in the order of GameActions, and each action's keys in the order they are
    // stored, so a change in either order fails the comparisons. An action without keys would
    // still show as its name and '='.
    std::string text;
    for (size_t action = 0; action < GameActionCount; ++action) {
        if (action > 0) text += '|';
        text += std::string(GameActions[action].Name) + '=';
        for (size_t i = 0; i < bindings.KeyCounts[action]; ++i) {
            if (i > 0) text += ' ';
            text += KeyNames[bindings.Keys[action][i]].Name;
        }
    }
    return text;
}

// The expected result whenever a file binds nothing. The test of DefaultKeyBindings below holds
// the same line against the built-in bindings, so a changed default has to be changed here and in
// the table rows that spell out a full line.
constexpr const char* Defaults = "left=Left|right=Right|soft-drop=Down|hard-drop=Up|turn-left=a d|turn-right=s|pause=p";

// Line and Problem are compared only for refused files; accepted rows fill them with 0 and "".
struct FileCase {
    const char* Text;
    const char* KeysOrEmpty;  // the keys in force; empty when the file is refused
    uint32_t Line;            // the line refused
    const char* Problem;
};

const FileCase FileCases[] = {
    {"", Defaults, 0, ""},
    {"# only a comment\n\n   \n", Defaults, 0, ""},
    {"left = h\n", "left=h|right=Right|soft-drop=Down|hard-drop=Up|turn-left=a d|turn-right=s|pause=p", 0, ""},
    {"\xEF\xBB\xBFleft = Left h  # and vi's\r\nright=l\r\n",
     "left=Left h|right=l|soft-drop=Down|hard-drop=Up|turn-left=a d|turn-right=s|pause=p", 0, ""},
    // Names in any case; a key taken from a default leaves the rest of that default.
    {"turn-right = D\nhard-drop = space\npause = p F12\n",
     "left=Left|right=Right|soft-drop=Down|hard-drop=Space|turn-left=a|turn-right=d|pause=p F12", 0, ""},
    {"soft-drop = , . / ; ' [ ] -\n",
     "left=Left|right=Right|soft-drop=, . / ; ' [ ] -|hard-drop=Up|turn-left=a d|turn-right=s|pause=p", 0, ""},
    {"pause = =\n", "left=Left|right=Right|soft-drop=Down|hard-drop=Up|turn-left=a d|turn-right=s|pause==", 0, ""},

    {"left h\n", "", 1, "expected \"action = key ...\", found \"left h\""},
    {"\njump = Space\n", "", 2,
     "unknown action \"jump\" (the actions: left, right, soft-drop, hard-drop, turn-left, turn-right, pause)"},
    {"left = Lft\n", "", 1, "unknown key \"Lft\""},
    {"left = h\nright = l h\n", "", 2, "h is given twice (also on line 1)"},
    {"left = h h\n", "", 1, "h is given twice"},
    {"left = h\n# x\nleft = j\n", "", 3, "left is given twice (first on line 1)"},
    {"pause =\n", "", 1, "pause has no key"},
    {"pause = Escape\n", "", 1, "\"Escape\" cannot be taken: Escape quits, F3 and F4 step and run"},
    {"left = h f3\n", "", 1, "\"f3\" cannot be taken: Escape quits, F3 and F4 step and run"},
    {"hard-drop = F4\n", "", 1, "\"F4\" cannot be taken: Escape quits, F3 and F4 step and run"},
    {"left = a b c d e f g h i\n", "", 1, "left has more than 8 keys"},
    {"left = a\nright = d\n", "", 2, "this takes every key of turn-left, which needs a line of its own"},
    {"left = \xC3\xA9\n", "", 1, "unknown key \"??\""},
    {"palette = rainbow\n", "", 1, "unknown palette \"rainbow\" (the palettes: standard, colour-blind, high-contrast)"},
    {"palette = colour-blind\npalette = high-contrast\n", "", 2, "palette is given twice"},
    {"palette =\n", "", 1, "unknown palette \"\" (the palettes: standard, colour-blind, high-contrast)"},
};

// The palette line chooses the terminal's colours and no key.
TEST(KeyBindings, APaletteLineNamesTheColoursShown) {
    // The rows also cover no palette line, a trailing comment, a palette next to a key line, and a
    // missing space with a Windows line ending.
    const struct {
        const char* Text;
        Palette Colours;
    } cases[] = {
        {"", Palette::Standard},
        {"palette = standard\n", Palette::Standard},
        {"palette = colour-blind  # reds and greens apart\nleft = h\n", Palette::ColourBlind},
        {"palette=high-contrast\r\n", Palette::HighContrast},
    };
    for (const auto& c : cases) {
        const KeyBindingsParse parsed = ParseKeyBindings(c.Text);
        ASSERT_TRUE(parsed.Ok) << c.Text << parsed.Problem;
        EXPECT_EQ(parsed.Colours, c.Colours) << c.Text;
    }
}

// An accepted file's Keys line contains the action names and so is never empty, which leaves the
// empty string free to mark a refusal.
TEST(KeyBindings, EachFileGivesItsKeysOrItsOneRefusal) {
    for (const FileCase& c : FileCases) {
        SCOPED_TRACE(c.Text);
        const KeyBindingsParse parsed = ParseKeyBindings(c.Text);
        if (*c.KeysOrEmpty != 0) {
            // A failed ASSERT leaves the whole test, so the rows after it are not run.
            ASSERT_TRUE(parsed.Ok) << parsed.Line << ": " << parsed.Problem;
            EXPECT_EQ(Keys(parsed.Bindings), c.KeysOrEmpty);
        } else {
            ASSERT_FALSE(parsed.Ok);
            EXPECT_EQ(parsed.Line, c.Line);
            EXPECT_EQ(parsed.Problem, c.Problem);
        }
    }
}

// A pause key has no game bit: BitOf gives 0 for it, as for an unbound key, and only IsPause tells
// the two apart.
TEST(KeyBindings, KeysSetTheGameBitsOfTheirActionsAndPauseSetsNone) {
    const KeyBindings defaults = DefaultKeyBindings();
    EXPECT_EQ(Keys(defaults), Defaults);
    EXPECT_EQ(defaults.BitOf(KeyNamed("a")), KeyBits::A);
    EXPECT_EQ(defaults.BitOf(KeyNamed("d")), KeyBits::D);
    EXPECT_EQ(defaults.BitOf(KeyNamed("s")), KeyBits::S);
    EXPECT_EQ(defaults.BitOf(KeyNamed("Up")), KeyBits::Up);
    EXPECT_EQ(defaults.BitOf(KeyNamed("p")), 0);
    EXPECT_TRUE(defaults.IsPause(KeyNamed("p")));
    EXPECT_EQ(defaults.BitOf(NoKey), 0);

    // Both lines replace defaults outright, so Left and a lose their bits although no other action
    // claims them.
    const KeyBindingsParse parsed = ParseKeyBindings("left = h\nturn-left = j k l\n");
    ASSERT_TRUE(parsed.Ok);
    const KeyBindings& mine = parsed.Bindings;
    EXPECT_EQ(mine.BitOf(KeyNamed("h")), KeyBits::Left);
    EXPECT_EQ(mine.BitOf(KeyNamed("Left")), 0);
    EXPECT_EQ(mine.BitOf(KeyNamed("a")), 0);
    // The turn's keys take its two bits in turn: two keys pressed one after the other turn twice.
    EXPECT_EQ(mine.BitOf(KeyNamed("j")), KeyBits::A);
    // The position in the list decides the bit: j at 0 gets A, k at 1 gets D, and l at 2 gets A
    // again.
    EXPECT_EQ(mine.BitOf(KeyNamed("k")), KeyBits::D);
    EXPECT_EQ(mine.BitOf(KeyNamed("l")), KeyBits::A);
    EXPECT_FALSE(mine.IsPause(KeyNamed("h")));
}

// Each home finds the same key from its own codes: the terminal's byte, the Windows
// virtual-key code, the browser's event.code.
TEST(KeyBindings, EveryHomeFindsTheKeyFromItsOwnCode) {
    // A Character of 0 means the key sends no single character, so that lookup is skipped for it.
    // The two h rows show that both letter cases lead to one key.
    struct HomeCodes {
        const char* Name;
        uint32_t Character;
        uint16_t VirtualKey;
        const char* WebCode;
    };
    const HomeCodes cases[] = {
        {"h", 'h', 0x48, "KeyH"},        {"h", 'H', 0x48, "KeyH"},         {"7", '7', 0x37, "Digit7"},
        {"Space", ' ', 0x20, "Space"},   {"Enter", '\n', 0x0D, "Enter"},   {"Backspace", 0x08, 0x08, "Backspace"},
        {",", ',', 0xBC, "Comma"},       {"Left", 0, 0x25, "ArrowLeft"},   {"PageDown", 0, 0x22, "PageDown"},
        {"F12", 0, 0x7B, "F12"},
    };
    for (const HomeCodes& c : cases) {
        SCOPED_TRACE(c.Name);
        const KeyId key = KeyNamed(c.Name);
        // Without this check, a name that is not found would match lookups that also fail, since
        // all would give NoKey.
        ASSERT_NE(key, NoKey);
        if (c.Character != 0) {
            EXPECT_EQ(KeyOfCharacter(c.Character), key);
        }
        EXPECT_EQ(KeyOfVirtualKey(c.VirtualKey), key);
        EXPECT_EQ(KeyOfWebCode(c.WebCode), key);
    }
    // Keys that a file may not bind have no KeyId by any of these codes either.
    EXPECT_EQ(KeyOfVirtualKey(0x1B), NoKey);  // Escape
    EXPECT_EQ(KeyOfVirtualKey(0x72), NoKey);  // F3
    EXPECT_EQ(KeyOfWebCode("F4"), NoKey);
    EXPECT_EQ(KeyOfCharacter(0x1B), NoKey);
}

TEST(KeyBindings, TheKeysInForceReadAsAFileThatGivesThemBack) {
    const KeyBindingsParse parsed = ParseKeyBindings("left = h\npause = p Space\n");
    ASSERT_TRUE(parsed.Ok);
    const std::string described = DescribeKeyBindings(parsed.Bindings, "/home/me/.config/zirk/zirk.conf");
    // The match includes the padding, so the column widths are part of what is tested. The remark
    // shows only the last part of the path, and since it follows a '#', the parse below ignores
    // it.
    EXPECT_NE(described.find("left       = h                   # zirk.conf line 1\n"), std::string::npos) << described;
    EXPECT_NE(described.find("right      = Right               # default\n"), std::string::npos) << described;
    EXPECT_NE(described.find("pause      = p Space             # zirk.conf line 2\n"), std::string::npos);
    const KeyBindingsParse again = ParseKeyBindings(described);
    ASSERT_TRUE(again.Ok) << again.Line << ": " << again.Problem;
    EXPECT_EQ(Keys(again.Bindings), Keys(parsed.Bindings));
    EXPECT_NE(DescribeKeyBindings(DefaultKeyBindings(), "").find("No zirk.conf"), std::string::npos);
}

TEST(KeyBindingsFile, NamesTheFileAndLineOrFallsBackToTheDefaultsWhenThereIsNone) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("left = h\nright = Rigth\n", file);
    // Writing left the position at the end of the stream; without the rewind the load would find
    // no text and report no error.
    std::rewind(file);
    const KeyBindingsLoad bad = LoadKeyBindings(file, 0, "/c/zirk/zirk.conf");
    std::fclose(file);
    EXPECT_FALSE(bad.Ok);
    EXPECT_EQ(bad.Error, "/c/zirk/zirk.conf line 2: unknown key \"Rigth\"");

    // With a null stream the error number decides: ENOENT means there is no file and gives the
    // defaults, while EACCES is an error, so a file that exists but can't be read is not silently
    // replaced by defaults.
    const KeyBindingsLoad none = LoadKeyBindings(nullptr, ENOENT, "/c/zirk/zirk.conf");
    EXPECT_TRUE(none.Ok);
    EXPECT_FALSE(none.Found);
    EXPECT_EQ(Keys(none.Bindings), Defaults);
    const KeyBindingsLoad unreadable = LoadKeyBindings(nullptr, EACCES, "/c/zirk/zirk.conf");
    EXPECT_FALSE(unreadable.Ok);
    // Only the start is compared, as the rest of the message is not fixed here.
    EXPECT_EQ(unreadable.Error.rfind("cannot read /c/zirk/zirk.conf: ", 0), 0u) << unreadable.Error;

#ifndef _WIN32
    // A FIFO or a folder in its place is refused at once, never waited on.
    char folder[] = "/tmp/zirk-conf-XXXXXX";
    // mkdtemp writes the final name over the X's, so folder has to be a writable array rather than
    // a pointer to a literal.
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string fifo = std::string(folder) + "/zirk.conf";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a loader that waited would hang the test.
    for (const std::string& path : {fifo, std::string(folder)}) {
        const KeyBindingsLoad odd = LoadKeyBindingsFile(path);
        EXPECT_FALSE(odd.Ok);
        EXPECT_EQ(odd.Error, "cannot read " + path + ": not a regular file");
    }
    // Removing the FIFO serves twice: its path now names nothing, which must load as not found,
    // and the folder is empty, as rmdir requires.
    unlink(fifo.c_str());
    const KeyBindingsLoad gone = LoadKeyBindingsFile(fifo);
    EXPECT_TRUE(gone.Ok && !gone.Found);
    rmdir(folder);
#endif

    // The first argument counts only as an absolute path; empty or relative, it gives way to
    // .config under the home folder. With neither given, the result is an empty path.
    EXPECT_EQ(PosixKeyBindingsPath("/x/cfg", "/home/me"), "/x/cfg/zirk/zirk.conf");
    EXPECT_EQ(PosixKeyBindingsPath("", "/home/me"), "/home/me/.config/zirk/zirk.conf");
    EXPECT_EQ(PosixKeyBindingsPath("relative", "/home/me"), "/home/me/.config/zirk/zirk.conf");
    EXPECT_EQ(PosixKeyBindingsPath(nullptr, nullptr), "");
}

}  // namespace
}  // namespace zirk
