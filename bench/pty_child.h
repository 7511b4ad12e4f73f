#pragma once
// A child process on its own pseudo-terminal, for the benchmarks that run the terminal game
// as a player's terminal would.
#include <cstdint>

#include <sys/types.h>

namespace zirk {

// Forks a child whose controlling terminal is a new pseudo-terminal of the given size
// (TERM=xterm-256color, outside tmux). Returns 0 in the child, the child's pid in the
// parent with master set to the non-blocking master side, or -1.
pid_t StartInPty(int& master, uint16_t columns, uint16_t rows);

// Reads and drops what the child wrote; answers its attributes query at once.
void Drain(int master, bool& answered);

}  // namespace zirk
