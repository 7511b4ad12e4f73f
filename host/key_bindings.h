#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "host/key_names.h"
#include "host/palette.h"
#include "state/input_state.h"

namespace zirk {

// What a player's key does: a game action, as zirk.conf names them. Pause is the host's:
// the game only ever sees the key bits of the others.
enum class GameAction : uint8_t { Left, Right, SoftDrop, HardDrop, TurnLeft, TurnRight, Pause };

struct GameActionInfo {
    const char* Name;         // as zirk.conf writes it
    GameAction Action;
    uint8_t Bits[2];          // the KeyBits its keys set, taken in turn (0 for pause)
    const char* DefaultKeys;  // the keys it has without zirk.conf
};

// In GameAction order. The counter-clockwise turn has two bits, so that two of its keys
// pressed one after the other are two presses, as A and D always were.
inline constexpr GameActionInfo GameActions[] = {
    {"left", GameAction::Left, {KeyBits::Left, KeyBits::Left}, "Left"},
    {"right", GameAction::Right, {KeyBits::Right, KeyBits::Right}, "Right"},
    {"soft-drop", GameAction::SoftDrop, {KeyBits::Down, KeyBits::Down}, "Down"},
    {"hard-drop", GameAction::HardDrop, {KeyBits::Up, KeyBits::Up}, "Up"},
    {"turn-left", GameAction::TurnLeft, {KeyBits::A, KeyBits::D}, "a d"},
    {"turn-right", GameAction::TurnRight, {KeyBits::S, KeyBits::S}, "s"},
    {"pause", GameAction::Pause, {0, 0}, "p"},
};
constexpr size_t GameActionCount = std::size(GameActions);

constexpr bool EachEntryIsItsAction() {
    for (size_t i = 0; i < GameActionCount; ++i) {
        if (static_cast<size_t>(GameActions[i].Action) != i) return false;
    }
    return true;
}
static_assert(EachEntryIsItsAction(), "GameActions entry i must be GameAction i");
static_assert(GameActions[GameActionCount - 1].Action == GameAction::Pause, "GameActions needs every GameAction");
constexpr uint8_t NoAction = 0xFF;

// The keys in force: each action's keys, where they came from, and the reverse look-up a
// home uses for each key it hears. Plain data, no allocation.
struct KeyBindings {
    static constexpr size_t MaxKeysPerAction = 8;

    KeyId Keys[GameActionCount][MaxKeysPerAction] = {};
    uint8_t KeyCounts[GameActionCount] = {};
    uint32_t Lines[GameActionCount] = {};  // the zirk.conf line that set it, 0 for the default
    uint8_t ActionOfKey[KeyCount] = {};    // a GameAction, or NoAction
    uint8_t BitOfKey[KeyCount] = {};       // the key bit it sets, 0 for none and for pause

    uint8_t BitOf(KeyId key) const { return key < KeyCount ? BitOfKey[key] : 0; }
    bool IsPause(KeyId key) const {
        return key < KeyCount && ActionOfKey[key] == static_cast<uint8_t>(GameAction::Pause);
    }
};

// Today's keys: Left, Right, Down, Up, A and D, S, and P to pause.
KeyBindings DefaultKeyBindings();

struct KeyBindingsParse {
    bool Ok = false;
    uint32_t Line = 0;    // the line at fault, from 1
    std::string Problem;  // what is wrong with it, one line
    KeyBindings Bindings;
    std::string BoardAddress;  // a "board = URL" line's rankings server; empty without one
    Palette Colours = Palette::Standard;  // a "palette = NAME" line's (the terminal shows it)
};

// Reads zirk.conf's text: lines "action = key key ...", blank lines, and '#' comments.
// An action named in the file takes exactly the keys given, and a key it takes leaves the
// action that had it by default. Refused: an unknown action or key, an action named
// twice or with no key, a key given twice, Escape, F3 or F4, an action left with no key.
// One more line, "board = URL", names the rankings server the game sends its games to, and
// "palette = standard|colour-blind|high-contrast" the colours the terminal shows.
KeyBindingsParse ParseKeyBindings(std::string_view text);

// The keys in force as zirk.conf lines, each saying where it came from, and the fixed
// keys; source names the file that was read, or is empty when there was none.
std::string DescribeKeyBindings(const KeyBindings& bindings, std::string_view source);

}  // namespace zirk
