/*
 * Reads the text of zirk.conf into key bindings and writes bindings out again as such lines.
 * ParseKeyBindings first gathers what the file names, stopping at the first problem through
 * Refused, then fills the unnamed actions from DefaultKeyBindings with the keys nobody took. Both
 * build the per-action key lists first and call FillLookUp last, since the look-up by key is
 * derived from those lists. DescribeKeyBindings needs only the lists and the line numbers, where 0
 * stands for a default.
 */
#include "host/key_bindings.h"

namespace zirk {

namespace {

constexpr std::string_view Blanks = " \t";
// The one line of zirk.conf that is not an action: the rankings server's address.
constexpr std::string_view BoardLineName = "board";
// The colours the terminal shows.
constexpr std::string_view PaletteLineName = "palette";

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(Blanks);
    // Without this return, substr would throw on text that is all blanks.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// Splits off the next blank-separated word; empty when none is left.
std::string_view NextWord(std::string_view& text) {
    text = Trimmed(text);
    const size_t end = text.find_first_of(Blanks);
    const std::string_view word = text.substr(0, end);
    // The blank after the word stays in text; the next call trims it off.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
    return word;
}

// "left, right, ...": every action's name, in GameActions order.
std::string ActionNames() {
    std::string names;
    for (const GameActionInfo& info : GameActions) names += (names.empty() ? "" : ", ") + std::string(info.Name);
    return names;
}

// Unlike key names, action names must match in letter case too: "Left" is a key but no action.
uint8_t ActionNamed(std::string_view name) {
    for (size_t i = 0; i < GameActionCount; ++i) {
        if (name == GameActions[i].Name) return static_cast<uint8_t>(i);
    }
    return NoAction;
}

// Printable ASCII as it is, anything else as '?', and not too long for one line.
std::string Shown(std::string_view word) {
    std::string shown;
    // A byte from 0x80 up fails one of the two tests whether char is signed or not.
    for (const char c : word.substr(0, 24)) shown += c >= 0x20 && c < 0x7F ? c : '?';
    return '"' + shown + '"';
}

// Appends a key, dropping it when the action is full. The key must be a real KeyId: FillLookUp
// uses it as an index without a check.
void AddKeyOrNothing(KeyBindings& bindings, size_t action, KeyId key) {
    uint8_t& count = bindings.KeyCounts[action];
    if (count < KeyBindings::MaxKeysPerAction) bindings.Keys[action][count++] = key;
}

// Rebuilds both look-up tables from Keys and KeyCounts, so it has to run after their last change.
// The clearing matters: a zero in ActionOfKey would mean GameAction::Left, not "no action".
void FillLookUp(KeyBindings& bindings) {
    for (size_t key = 0; key < KeyCount; ++key) {
        bindings.ActionOfKey[key] = NoAction;
        bindings.BitOfKey[key] = 0;
    }
    for (size_t action = 0; action < GameActionCount; ++action) {
        for (size_t i = 0; i < bindings.KeyCounts[action]; ++i) {
            const KeyId key = bindings.Keys[action][i];
            bindings.ActionOfKey[key] = static_cast<uint8_t>(action);
            // The bits alternate by place in the list: for turn-left with "a d j", a sets
            // KeyBits::A, d sets KeyBits::D and j sets KeyBits::A again.
            bindings.BitOfKey[key] = GameActions[action].Bits[i % 2];
        }
    }
}

KeyBindingsParse Refused(uint32_t line, std::string problem) {
    KeyBindingsParse result;
    result.Line = line;
    result.Problem = std::move(problem);
    return result;
}

}  // namespace

KeyBindings DefaultKeyBindings() {
    KeyBindings bindings;
    for (size_t action = 0; action < GameActionCount; ++action) {
        std::string_view keys = GameActions[action].DefaultKeys;
        for (std::string_view word = NextWord(keys); !word.empty(); word = NextWord(keys)) {
            AddKeyOrNothing(bindings, action, KeyNamed(word));
        }
    }
    FillLookUp(bindings);
    return bindings;
}

KeyBindingsParse ParseKeyBindings(std::string_view text) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would become part of the first line's action name and make it
    // unknown.
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) text.remove_prefix(ByteOrderMark.size());

    KeyBindings file;  // the actions the file names, with their keys and lines
    // The line that took each key, over all actions; 0 means the file leaves it free, as lines
    // count from 1.
    uint32_t lineOfKey[KeyCount] = {};
    uint32_t lineNumber = 0;
    std::string boardAddress;
    Palette palette = Palette::Standard;
    uint32_t paletteLine = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        line = Trimmed(line.substr(0, line.find('#')));
        // A file with Windows line breaks leaves a '\r' here, which Trimmed does not count as
        // blank; the second trim removes blanks that stood before it.
        if (!line.empty() && line.back() == '\r') line = Trimmed(line.substr(0, line.size() - 1));
        if (line.empty()) continue;

        // Only the first '=' splits the line, so "pause = =" binds the = key.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return Refused(lineNumber, "expected \"action = key ...\", found " + Shown(line));
        }
        const std::string_view actionName = Trimmed(line.substr(0, equals));
        if (actionName == BoardLineName) {
            if (!boardAddress.empty()) return Refused(lineNumber, "board is given twice");
            boardAddress = Trimmed(line.substr(equals + 1));
            if (boardAddress.empty()) return Refused(lineNumber, "board has no address");
            continue;
        }
        if (actionName == PaletteLineName) {
            // The line number marks a palette as given, because Standard is also a value the file
            // may name.
            if (paletteLine != 0) return Refused(lineNumber, "palette is given twice");
            const std::string_view name = Trimmed(line.substr(equals + 1));
            if (!PaletteNamed(name, palette)) {
                return Refused(lineNumber, "unknown palette " + Shown(name) +
                                               " (the palettes: standard, colour-blind, high-contrast)");
            }
            paletteLine = lineNumber;
            continue;
        }
        const uint8_t action = ActionNamed(actionName);
        if (action == NoAction) {
            return Refused(lineNumber, "unknown action " + Shown(actionName) + " (the actions: " + ActionNames() + ")");
        }
        const char* name = GameActions[action].Name;
        if (file.Lines[action] != 0) {
            return Refused(lineNumber, std::string(name) + " is given twice (first on line " +
                                           std::to_string(file.Lines[action]) + ")");
        }
        file.Lines[action] = lineNumber;
        std::string_view keys = line.substr(equals + 1);
        for (std::string_view word = NextWord(keys); !word.empty(); word = NextWord(keys)) {
            // Asked before KeyNamed, which does not know these names and would have them reported
            // as unknown keys.
            if (IsReservedKeyName(word)) {
                return Refused(lineNumber, Shown(word) + " cannot be taken: Escape quits, F3 and F4 step and run");
            }
            const KeyId key = KeyNamed(word);
            if (key == NoKey) return Refused(lineNumber, "unknown key " + Shown(word));
            if (lineOfKey[key] != 0) {
                // A repeat within the same line needs no second line number in the message.
                const std::string where = lineOfKey[key] == lineNumber
                                              ? std::string()
                                              : " (also on line " + std::to_string(lineOfKey[key]) + ")";
                return Refused(lineNumber, std::string(KeyNames[key].Name) + " is given twice" + where);
            }
            // Checked before the write below, which would otherwise run past the action's row;
            // here a ninth key is an error, not dropped.
            if (file.KeyCounts[action] == KeyBindings::MaxKeysPerAction) {
                return Refused(lineNumber, std::string(name) + " has more than " +
                                               std::to_string(KeyBindings::MaxKeysPerAction) + " keys");
            }
            lineOfKey[key] = lineNumber;
            file.Keys[action][file.KeyCounts[action]++] = key;
        }
        if (file.KeyCounts[action] == 0) return Refused(lineNumber, std::string(name) + " has no key");
    }

    KeyBindingsParse result;
    // The second pass can start only now: a later line may still take a key that an earlier action
    // has by default.
    const KeyBindings defaults = DefaultKeyBindings();
    KeyBindings& bindings = result.Bindings;
    for (size_t action = 0; action < GameActionCount; ++action) {
        if (file.Lines[action] != 0) {
            for (size_t i = 0; i < file.KeyCounts[action]; ++i) bindings.Keys[action][i] = file.Keys[action][i];
            bindings.KeyCounts[action] = file.KeyCounts[action];
            bindings.Lines[action] = file.Lines[action];
            continue;
        }
        uint32_t takenOn = 0;
        for (size_t i = 0; i < defaults.KeyCounts[action]; ++i) {
            const KeyId key = defaults.Keys[action][i];
            if (lineOfKey[key] == 0) {
                // Keys that remain close up: if a is taken, d becomes turn-left's first key and
                // sets KeyBits::A.
                AddKeyOrNothing(bindings, action, key);
            } else if (lineOfKey[key] > takenOn) {
                takenOn = lineOfKey[key];
            }
        }
        if (bindings.KeyCounts[action] == 0) {
            return Refused(takenOn, std::string("this takes every key of ") + GameActions[action].Name +
                                        ", which needs a line of its own");
        }
    }
    FillLookUp(bindings);
    result.BoardAddress = boardAddress;
    result.Colours = palette;
    result.Ok = true;
    return result;
}

// Each action gives a line that ParseKeyBindings can read, as the note about its origin follows a
// '#'. Names are padded to 11 characters, one more than "turn-right", the longest, and the notes
// line up after 31.
std::string DescribeKeyBindings(const KeyBindings& bindings, std::string_view source) {
    constexpr size_t ActionColumn = 11;
    constexpr size_t KeysColumn = 18;
    std::string text;
    if (source.empty()) {
        text += "# No zirk.conf: every action has its default keys.\n";
    } else {
        text += "# Keys from " + std::string(source) + ", the rest by default.\n";
    }
    for (size_t action = 0; action < GameActionCount; ++action) {
        std::string line = GameActions[action].Name;
        line.resize(ActionColumn, ' ');
        line += "= ";
        for (size_t i = 0; i < bindings.KeyCounts[action]; ++i) {
            if (i > 0) line += ' ';
            line += KeyNames[bindings.Keys[action][i]].Name;
        }
        // Only ever pads: resize on a longer line would cut off key names, so a long list pushes
        // its note to the right instead.
        if (line.size() < ActionColumn + 2 + KeysColumn) line.resize(ActionColumn + 2 + KeysColumn, ' ');
        line += bindings.Lines[action] == 0 ? std::string("  # default")
                                            : "  # zirk.conf line " + std::to_string(bindings.Lines[action]);
        text += line + '\n';
    }
    text += "# Fixed: Escape quits, F3 steps a frame per key, F4 runs again.\n";
    return text;
}

}  // namespace zirk
