#pragma once

namespace zirk {

// The exit status of a bad command line or a file that cannot be used, for every program.
constexpr int BadInputStatus = 2;

}  // namespace zirk
