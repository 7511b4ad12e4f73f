#pragma once
#include <cstdint>
#include <string>

namespace zirk::testing {

// A game the test autoplayer plays from the seed to its top-out or maxFrames, written as
// zirk --record writes it; rest follows the seed line's number (", practice visible").
std::string AutoplayedRecord(uint32_t seed, uint32_t maxFrames, const std::string& rest = "");
// A game of random keys (the test key stream), to its top-out or maxFrames.
std::string RandomRecord(uint32_t seed, uint32_t maxFrames);
// A game in which no key is pressed for the frames.
std::string QuietRecord(uint32_t seed, uint32_t frames, const std::string& rest = "");

}  // namespace zirk::testing
