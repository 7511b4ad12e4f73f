/*
 * Builds the character graphics as constant arrays at compile time and publishes them as Sprite
 * records that point into those arrays. Border, shade and texts come from small generators; the
 * firework is written as rows of code letters, picked for each frame through an index table and
 * decoded into one run of 32 frames of 64 units. Static assertions check text lengths, letters,
 * row lengths and frame order, so a slip in a table stops the build instead of showing as a wrong
 * picture.
 */
#include <array>
#include <cstddef>

#include "render/sprite.h"

namespace zirk {

namespace {

constexpr char16_t Space = u' ';
constexpr char16_t LightShade = u'\u2591';

// The literal's closing zero is left out, so the array length equals the sprite width: u"G O" has
// Length 4 and gives 3 units.
template <std::size_t Length>
constexpr std::array<char16_t, Length - 1> FromLiteral(const char16_t (&text)[Length]) {
    std::array<char16_t, Length - 1> units{};
    for (std::size_t i = 0; i + 1 < Length; ++i) units[i] = text[i];
    return units;
}

constexpr int FrameWidth = 22;
constexpr int FrameHeight = 42;

// The top and bottom rows are tested before the sides, so the four corner cells get corner signs
// and not the vertical bar. The inside stays Space, which a transparent blit skips, leaving what
// lies beneath it.
constexpr std::array<char16_t, FrameWidth * FrameHeight> MakeWellFrame() {
    std::array<char16_t, FrameWidth * FrameHeight> units{};
    for (int row = 0; row < FrameHeight; ++row) {
        const bool top = row == 0;
        const bool bottom = row == FrameHeight - 1;
        for (int column = 0; column < FrameWidth; ++column) {
            const bool left = column == 0;
            const bool right = column == FrameWidth - 1;
            char16_t unit = Space;
            if (top) unit = left ? u'\u2554' : right ? u'\u2557' : u'\u2550';
            else if (bottom) unit = left ? u'\u255A' : right ? u'\u255D' : u'\u2550';
            else if (left || right) unit = u'\u2551';
            units[static_cast<size_t>(row * FrameWidth + column)] = unit;
        }
    }
    return units;
}

// Cells must match Width * Height of the Sprite that points at the array: Data is a bare pointer
// and carries no length.
template <std::size_t Cells>
constexpr std::array<char16_t, Cells> Filled(char16_t unit) {
    std::array<char16_t, Cells> units{};
    for (char16_t& u : units) u = unit;
    return units;
}

constexpr auto WellFrameData = MakeWellFrame();
constexpr auto WellBackgroundData = Filled<20 * 40>(LightShade);
// A block is all spaces, so it shows through the background colour of its attribute alone, and a
// transparent blit would write nothing for it.
constexpr auto BlockData = Filled<2 * 2>(Space);
constexpr auto ReadyData = FromLiteral(u"R E A D Y");
constexpr auto GoData = FromLiteral(u"G O");
constexpr auto BravoData = FromLiteral(u"BRAVO!");
static_assert(ReadyData.size() == 9 && GoData.size() == 3 && BravoData.size() == 6,
              "the texts READY, GO and BRAVO! changed length: the sprites' widths depend on them");

// The burst, one sign per cell: '.' space (transparent), m middle dot, b bullet,
// c white circle, s sun, q currency sign, a asterisk, X the letter X.
constexpr int FireworkSide = 8;
constexpr int FireworkCells = FireworkSide * FireworkSide;

// A picture given too few rows would hold null pointers, which stop the build when
// FireworkTableWellFormed reads them.
struct FireworkArt {
    const char* Rows[FireworkSide];
};

constexpr FireworkArt FireworkTable[] = {
    {{"........", "........", "........", "...m....", "........", "........", "........", "........"}},  // 0, 1
    {{"........", "........", "........", "...b....", "........", "........", "........", "........"}},  // 2, 3
    {{"........", "........", "....m...", "..mb....", "...m....", "........", "........", "........"}},  // 4, 5
    {{"........", "........", "..mmb...", ".mbcm...", "..mb....", "........", "........", "........"}},  // 6, 7
    {{"........", "...mm...", ".mbbbm..", "mbbsb.m.", ".mbbm.m.", "..mm....", "........", "........"}},  // 8, 9
    {{"........", "..mbb...", ".bbbcbm.", "bbcqbmbm", "mbbcbmbm", "m.bbm.m.", "..mm....", "........"}},  // 10, 11
    {{"........", "..bbbm..", "mbccsbb.", "bcsacbbb", "bbcsbbbb", "bmbbbmb.", ".mbbm...", "........"}},  // 12, 13
    {{"........", "..bccb..", "bcssqcb.", "csqasbcb", "bcsqcbcb", "bbccbbb.", ".bbbbm..", "........"}},  // 14, 15
    {{"........", "..cssb..", "bsqqasc.", "sqabqcsb", "csqascsb", "ccssccc.", ".bccbb..", "........"}},  // 16
    {{"........", "..cssb..", "bsqqasc.", "sqabqcsb", "csqascsb", "ccsscccm", ".bccbb..", "........"}},  // 17
    {{"........", "..sqqc..", "cqaaaqs.", "qaamasqc", "sqaXqsqc", "ssqqsssb", ".csscb..", "........"}},  // 18
    {{"........", "..sqqc..", "cqaaaqs.", "qaamasqc", "sqaaqsqc", "ssqqsssb", ".csscb..", "........"}},  // 19
    {{"........", "..qaas..", "saaabaq.", "aab.aqas", "qqXbaqas", "qqaaqqqc", ".sqqsc..", "........"}},  // 20
    {{"........", "..qaas..", "saaabaq.", "aab.aqas", "qqabaqas", "qqaaqqqc", ".sqqsc..", "........"}},  // 21
    {{"........", "..aaaq..", "qabbmaa.", "abm.baaq", "aab.aXaq", "aaaaaaas", ".qaaqs..", "........"}},  // 22
    {{"........", "..aaaq..", "qabb.aa.", "abm.baaq", "aabmaaaq", "aaaaaaas", ".qaaqs..", "........"}},  // 23
    {{"........", "..abba..", "aXm..ba.", "bm..maXa", "aam.baba", "aabbaaaq", ".aaaaq..", "........"}},  // 24
    {{"........", "..abba..", "abmm.ba.", "b...maba", "aam.baXa", "aaXbaaaq", ".aaaaq..", "........"}},  // 25
    {{"........", "..bmma..", "a....mb.", "m..X.b.a", "bb..mbma", "bbm.bbba", ".abbaa..", "........"}},  // 26
    {{"........", "..bmma..", "am...mb.", "X...Xbma", "bb..mb.a", "bb.mbbba", ".abbaa..", "........"}},  // 27
    {{"........", "..m..b..", "b.....m.", ".....m.b", ".m...m.b", "m...Xmma", ".bmmba..", "........"}},  // 28
    {{"........", "..m..b..", "b.......", "..X..m.b", "m....m.b", "mm..m.ma", ".bmmba..", "........"}},  // 29
    {{"........", "........", "........", "....X..m", "........", ".......b", ".m..mb..", "........"}},  // 30
    {{"........", ".....m..", "m.......", ".......m", "........", ".......m", ".....m..", "........"}},  // 31
};
// Pictures, not frames: 24 serve 32 frames because the first eight are each shown for two.
constexpr int FireworkArtCount = sizeof(FireworkTable) / sizeof(FireworkTable[0]);
static_assert(FireworkArtCount == 24, "FireworkTable holds 24 pictures of the burst");

// The row of FireworkTable that each of the 32 frames shows.
constexpr uint8_t FireworkFrameArt[] = {
    0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7,
    8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
};
static_assert(sizeof(FireworkFrameArt) == FireworkFrames,
              "FireworkFrameArt needs one picture per firework frame (FireworkFrames)");

// The frames step through the art in order and end on its last row.
constexpr bool FireworkFramesInOrder() {
    // Equal neighbours pass, as a picture may be held for more than one frame: frames 0 and 1 both
    // show picture 0.
    for (int f = 1; f < FireworkFrames; ++f) {
        if (FireworkFrameArt[f] < FireworkFrameArt[f - 1]) return false;
    }
    return FireworkFrameArt[FireworkFrames - 1] == FireworkArtCount - 1;
}
static_assert(FireworkFramesInOrder(),
              "FireworkFrameArt must never go back and must end on the last picture");

// 0 marks a letter outside the code; the table is checked for it below.
constexpr char16_t DecodeFireworkLetter(char letter) {
    switch (letter) {
        case '.': return u' ';
        case 'm': return u'\u00B7';
        case 'b': return u'\u2022';
        case 'c': return u'\u25CB';
        case 's': return u'\u263C';
        case 'q': return u'\u00A4';
        case 'a': return u'*';
        case 'X': return u'X';
        default: return 0;
    }
}

// The length check keeps DecodeFirework from reading past a short row or dropping the tail of a
// long one. The last loop keeps the indices in FireworkFrameArt inside FireworkTable.
constexpr bool FireworkTableWellFormed() {
    for (const FireworkArt& art : FireworkTable) {
        for (const char* row : art.Rows) {
            int length = 0;
            while (row[length] != '\0') {
                if (DecodeFireworkLetter(row[length]) == 0) return false;
                ++length;
            }
            if (length != FireworkSide) return false;
        }
    }
    for (uint8_t art : FireworkFrameArt) {
        if (art >= FireworkArtCount) return false;
    }
    return true;
}
static_assert(FireworkTableWellFormed(), "every firework row is eight known letters");

// Frames that share a picture each get their own copy, because a blit finds frame n at n * 64 and
// knows nothing of FireworkFrameArt.
constexpr std::array<char16_t, FireworkFrames * FireworkCells> DecodeFirework() {
    std::array<char16_t, FireworkFrames * FireworkCells> units{};
    for (int frame = 0; frame < FireworkFrames; ++frame) {
        const FireworkArt& art = FireworkTable[FireworkFrameArt[frame]];
        for (int row = 0; row < FireworkSide; ++row) {
            for (int column = 0; column < FireworkSide; ++column) {
                // Frame 17, row 2, column 3 is unit 17 * 64 + 2 * 8 + 3 = 1107; frame 17 shows
                // picture 9, whose row "bsqqasc." has q there, so the unit becomes the currency
                // sign.
                units[static_cast<size_t>(frame * FireworkCells + row * FireworkSide + column)] =
                    DecodeFireworkLetter(art.Rows[row][column]);
            }
        }
    }
    return units;
}

constexpr auto FireworkData = DecodeFirework();

}  // namespace

// The drawing position is the middle of the well's lower edge: the frame covers columns -11 to 10
// and rows -42 to -1 around it. The extern declarations in sprite.h make these constants visible
// to other files; a const at namespace scope is otherwise private to its own.
const Sprite WellFrame = {-11, -42, FrameWidth, FrameHeight, WellFrameData.data()};
// One cell in from the frame on every side: columns -10 to 9, rows -41 to -2.
const Sprite WellBackground = {-10, -41, 20, 40, WellBackgroundData.data()};
const Sprite BlockSprite = {0, 0, 2, 2, BlockData.data()};
// Width repeats the text length asserted above, and the offset of about half of it centres the
// text on the drawing column, here from -5 to 3.
const Sprite ReadySprite = {-5, 0, 9, 1, ReadyData.data()};
const Sprite GoSprite = {-2, 0, 3, 1, GoData.data()};
const Sprite BravoSprite = {-3, 0, 6, 1, BravoData.data()};
const Sprite FireworkSprite = {-4, -4, FireworkSide, FireworkSide, FireworkData.data()};

}  // namespace zirk
