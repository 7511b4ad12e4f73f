#pragma once
#include "platform/terminal/key_event.h"
#include "viewer/viewer_keys.h"

namespace zirk {

// The viewer's command of a key pressed, or repeated while held, by the zirk.conf key the
// decoder named; false for a release and any other key.
bool ViewerCommandOf(const KeyEvent& event, ViewerCommand& command);

}  // namespace zirk
