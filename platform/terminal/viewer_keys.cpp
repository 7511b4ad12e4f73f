/*
 * Searches ViewerKeys in order for a press or repeat, the first match winning.
 */
#include "platform/terminal/viewer_keys.h"

namespace zirk {

bool ViewerCommandOf(const KeyEvent& event, ViewerCommand& command) {
    if (event.Action == KeyAction::Release) return false;
    for (const ViewerKey& key : ViewerKeys) {
        if (key.Key == event.Key) {
            command = key.Command;
            return true;
        }
    }
    // command is left as it was.
    return false;
}

}  // namespace zirk
