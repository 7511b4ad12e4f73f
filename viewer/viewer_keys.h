#pragma once
#include "host/key_names.h"
#include "viewer/replay_viewer.h"

namespace zirk {

// The keys of a replay being watched, by the key as zirk.conf names it: each home finds
// them from its own codes. Escape, which ends the watching, is a control key of every home.
struct ViewerKey {
    KeyId Key;
    ViewerCommand Command;
};
inline constexpr ViewerKey ViewerKeyTable[] = {
    {KeyNamed("Space"), ViewerCommand::PauseOrResume},
    {KeyNamed("Right"), ViewerCommand::Forward},
    {KeyNamed("Left"), ViewerCommand::Back},
    // A key of their own for a minute: Shift with an arrow does not reach a program in every
    // terminal (tmux's legacy keys among them).
    {KeyNamed("Up"), ViewerCommand::ForwardMinute},
    {KeyNamed("Down"), ViewerCommand::BackMinute},
    {KeyNamed("."), ViewerCommand::StepForward},
    {KeyNamed(","), ViewerCommand::StepBack},
    {KeyNamed("1"), ViewerCommand::QuarterSpeed},
    {KeyNamed("2"), ViewerCommand::HalfSpeed},
    {KeyNamed("3"), ViewerCommand::NormalSpeed},
    {KeyNamed("4"), ViewerCommand::DoubleSpeed},
    {KeyNamed("5"), ViewerCommand::QuadrupleSpeed},
    {KeyNamed("Home"), ViewerCommand::ToStart},
    {KeyNamed("End"), ViewerCommand::ToEnd},
    {KeyNamed("v"), ViewerCommand::Reveal},
};

constexpr bool ViewerKeysAreNamed() {
    for (const ViewerKey& key : ViewerKeyTable) {
        if (key.Key == NoKey) return false;
    }
    return true;
}
static_assert(ViewerKeysAreNamed(), "every viewer key is a key of KeyNames");

// The viewer's command of a key; false for NoKey and any key not the viewer's.
constexpr bool ViewerCommandOfKey(KeyId key, ViewerCommand& command) {
    for (const ViewerKey& entry : ViewerKeyTable) {
        if (entry.Key == key && key != NoKey) {
            command = entry.Command;
            return true;
        }
    }
    return false;
}

}  // namespace zirk
