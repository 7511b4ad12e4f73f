#pragma once
#include <cstddef>
#include <iterator>

namespace zirk {

// Where the page's game stands after a frame, as zirk_state() hands it to the page's script,
// which hands it back to zirk_keep_game(): the numbers are the page's, fixed.
enum class PageState : int { Running = 0, GameOver = 1, Stopped = 2, FrameLimit = 3 };
// By PageState: what window.zirk.ended() says, and the end in the state zirk-sim prints.
inline constexpr const char* PageStateNames[] = {"running", "gameover", "escape", "frames"};
static_assert(std::size(PageStateNames) == static_cast<size_t>(PageState::FrameLimit) + 1,
              "PageStateNames needs a name for every PageState");

}  // namespace zirk
