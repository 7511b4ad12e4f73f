#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zirk::board {

// SHA-256 of the bytes, as 64 lowercase hex digits: a record's id, a stored key.
std::string Sha256Hex(std::string_view bytes);
// HMAC-SHA-256 of the message under the key, as raw bytes.
std::string HmacSha256(std::string_view key, std::string_view message);
// Random bytes from the system's generator, as lowercase hex (two digits a byte).
std::string RandomHex(size_t bytes);
// A random 32-bit number from the same generator: a ticket's seed.
uint32_t RandomSeed();

}  // namespace zirk::board
