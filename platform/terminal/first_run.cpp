/*
 * Builds the welcome text by listing each action with the keys bound to it and then adding fixed
 * lines of help.
 */
#include "platform/terminal/first_run.h"

#include <iterator>

#include "host/key_names.h"

namespace zirk {
namespace {

// What each action does, in GameAction order.
constexpr const char16_t* ActionWords[] = {
    u"shift left",  u"shift right", u"soft drop", u"hard drop", u"turn counter-clockwise",
    u"turn clockwise", u"pause, and go on",
};
// Only the count is checked; the order matters too, because FirstRunText picks the words by action
// number.
static_assert(std::size(ActionWords) == GameActionCount, "ActionWords needs the words of every action");

constexpr const char16_t* Lines[] = {
    u"",
    u"Escape quits; F3 steps a frame per key, F4 runs again.",
    u"zirk.conf chooses other keys: zirk --keys says which are in force.",
    u"",
    u"The stack fades: a locked block flashes, stays in sight about five",
    u"seconds, then turns invisible, though it still fills its cell.",
    u"The grade (9 up to 1, then S1 to S9) rises as you clear rows, the more",
    u"at once the better, and slips back while you clear none.",
};

}  // namespace

std::u16string FirstRunText(const KeyBindings& keys) {
    std::u16string text = u"Your keys:";
    for (size_t action = 0; action < GameActionCount; ++action) {
        std::u16string names;
        for (size_t i = 0; i < keys.KeyCounts[action]; ++i) {
            if (i > 0) names += u", ";
            // Widens byte by byte, which is right for ASCII names.
            for (const char* c = KeyNames[keys.Keys[action][i]].Name; *c != 0; ++c) names += static_cast<char16_t>(*c);
        }
        // Pads the keys to 14 columns so the action words line up: 7 characters get 7 spaces. From
        // 14 characters on, two spaces keep them apart, and an action without keys shows a blank
        // column.
        text += u"\n  " + names + (names.size() < 14 ? std::u16string(14 - names.size(), u' ') : u"  ") +
                ActionWords[action];
    }
    for (const char16_t* line : Lines) text += std::u16string(u"\n") + line;
    return text;
}

}  // namespace zirk
