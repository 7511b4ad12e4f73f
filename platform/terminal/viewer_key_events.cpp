/*
 * Gives a key's press and its held repeats, but not its release, a viewer command.
 */
#include "platform/terminal/viewer_key_events.h"

namespace zirk {

bool ViewerCommandOf(const KeyEvent& event, ViewerCommand& command) {
    return event.Action != KeyAction::Release && ViewerCommandOfKey(event.Code, command);
}

}  // namespace zirk
