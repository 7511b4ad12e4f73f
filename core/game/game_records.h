#pragma once

namespace zirk {

// Puts every global record of the core back to its program-start value, so that a process
// can run more than one game. The layers below hold no records of their own.
void ResetGameRecords();

}  // namespace zirk
