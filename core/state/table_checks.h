#pragma once
#include <cstddef>

namespace zirk {

// Compile-time checks of the game's tables.

// The number of entries of a table.
template <typename T, std::size_t N>
constexpr std::size_t CountOf(const T (&)[N]) {
    return N;
}

// Each entry above the one before it.
template <typename T, std::size_t N>
constexpr bool StrictlyRising(const T (&table)[N]) {
    for (std::size_t i = 1; i < N; ++i) {
        if (!(table[i - 1] < table[i])) return false;
    }
    return true;
}

}  // namespace zirk
