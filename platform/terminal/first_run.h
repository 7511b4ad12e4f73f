#pragma once
#include <string>

#include "host/key_bindings.h"

namespace zirk {

// The screen a terminal game opens on while the data folder holds no kept game: the keys
// in force, two lines on what is new in this game (the fading stack, the grade), and how
// to start. Shown in the report's box over a blank grid; after the first game is kept the
// game starts at once.
constexpr const char16_t FirstRunCaption[] = u"Welcome to ZIRK";
constexpr const char16_t FirstRunKeys[] = u"Enter: start   Escape: quit";

// The box's text, tabs and line breaks as the report's.
std::u16string FirstRunText(const KeyBindings& keys);

}  // namespace zirk
