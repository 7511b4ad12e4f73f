/*
 * Builds the notice from fixed pieces: the opening and the repeat-delay advice always go in, and
 * insideTmux picks which terminal advice stands between them. The closing tmux tip needs both
 * flags, so slowEscapeTime alone changes nothing. The compiler checks the layout of each piece,
 * and since each ends its own line they can be joined in any order.
 */
#include "platform/terminal/key_release_notice.h"

#include <string_view>

namespace zirk {
namespace {

constexpr std::string_view LegacyKeysNotice =
    "zirk: this terminal does not report key releases, so held keys were guessed.\n";
constexpr std::string_view ReleasingTerminalsNotice =
    "kitty, foot, Ghostty, WezTerm and Alacritty 0.13+ report them: no stall before\n"
    "a held key slides.\n";
constexpr std::string_view TmuxNotice = "tmux passes no releases on.\n";
constexpr std::string_view RepeatDelayNotice =
    "A held key slides after the keyboard's repeat delay; xset r rate 180 40 (X),\n"
    "the desktop's keyboard settings or kbdrate (Linux console) shorten it.\n";
constexpr std::string_view TmuxEscapeTimeNotice = "set -sg escape-time 10 makes Escape quick in tmux.\n";

// The line break resets the count and takes no column itself: 80 characters before it pass, an
// 81st fails. An unfinished last line fails too.
constexpr bool LinesFit(std::string_view text) {
    size_t column = 0;
    for (const char c : text) {
        column = c == '\n' ? 0 : column + 1;
        if (column > NoticeColumns) return false;
    }
    return text.empty() || text.back() == '\n';
}
static_assert(LinesFit(LegacyKeysNotice) && LinesFit(ReleasingTerminalsNotice) && LinesFit(TmuxNotice) &&
                  LinesFit(RepeatDelayNotice) && LinesFit(TmuxEscapeTimeNotice),
              "every line of the notice fits NoticeColumns and ends with a line break");

}  // namespace

std::string KeyReleaseNotice(bool insideTmux, bool slowEscapeTime) {
    std::string notice(LegacyKeysNotice);
    notice += insideTmux ? TmuxNotice : ReleasingTerminalsNotice;
    notice += RepeatDelayNotice;
    if (insideTmux && slowEscapeTime) notice += TmuxEscapeTimeNotice;
    return notice;
}

}  // namespace zirk
