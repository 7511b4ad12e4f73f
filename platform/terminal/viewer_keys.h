#pragma once
#include "platform/terminal/key_event.h"
#include "viewer/replay_viewer.h"

namespace zirk {

// The keys of a replay being watched, by the key the terminal reported.
struct ViewerKey {
    TerminalKey Key;
    ViewerCommand Command;
};
inline constexpr ViewerKey ViewerKeys[] = {
    {TerminalKey::Space, ViewerCommand::PauseOrResume},
    {TerminalKey::Right, ViewerCommand::Forward},
    {TerminalKey::Left, ViewerCommand::Back},
    // A key of their own for a minute: Shift with an arrow does not reach a program in every
    // terminal (tmux's legacy keys among them).
    {TerminalKey::Up, ViewerCommand::ForwardMinute},
    {TerminalKey::Down, ViewerCommand::BackMinute},
    {TerminalKey::Period, ViewerCommand::StepForward},
    {TerminalKey::Comma, ViewerCommand::StepBack},
    {TerminalKey::Digit1, ViewerCommand::QuarterSpeed},
    {TerminalKey::Digit2, ViewerCommand::HalfSpeed},
    {TerminalKey::Digit3, ViewerCommand::NormalSpeed},
    {TerminalKey::Digit4, ViewerCommand::DoubleSpeed},
    {TerminalKey::Digit5, ViewerCommand::QuadrupleSpeed},
    {TerminalKey::Home, ViewerCommand::ToStart},
    {TerminalKey::End, ViewerCommand::ToEnd},
    {TerminalKey::V, ViewerCommand::Reveal},
};

// The command of a key pressed, or repeated while held; false for a release and any other key.
bool ViewerCommandOf(const KeyEvent& event, ViewerCommand& command);

}  // namespace zirk
