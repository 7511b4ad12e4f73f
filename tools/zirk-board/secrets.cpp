/*
 * Hashes, message codes and random values, all made by OpenSSL. Failures are thrown as
 * std::runtime_error, so a caller never gets a half-made value back.
 */
#include "tools/zirk-board/secrets.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace zirk::board {
namespace {

std::string Hex(const unsigned char* bytes, size_t count) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text(count * 2, '0');
    for (size_t i = 0; i < count; ++i) {
        // The high half comes first: 0xAF gives "af".
        text[2 * i] = Digits[bytes[i] >> 4];
        text[2 * i + 1] = Digits[bytes[i] & 15];
    }
    return text;
}

void RandomBytes(unsigned char* into, size_t count) {
    // Without this check a failure would leave the caller using a buffer that was never filled.
    if (RAND_bytes(into, static_cast<int>(count)) != 1) throw std::runtime_error("the system's random generator failed");
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return Hex(digest, length);
}

std::string HmacSha256(std::string_view key, std::string_view message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
             message.size(), digest, &length) == nullptr) {
        throw std::runtime_error("HMAC-SHA-256 failed");
    }
    // The 32 raw bytes may include zeros, so the length is passed along.
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string RandomHex(size_t bytes) {
    unsigned char buffer[64];
    // The buffer sets the limit: 64 bytes, which is 128 hex digits.
    if (bytes > sizeof buffer) throw std::runtime_error("too many random bytes asked");
    RandomBytes(buffer, bytes);
    return Hex(buffer, bytes);
}

uint32_t RandomSeed() {
    unsigned char buffer[4];
    RandomBytes(buffer, sizeof buffer);
    // Puts the first byte highest, whatever the machine's byte order: 1, 2, 3, 4 give 0x01020304.
    return static_cast<uint32_t>(buffer[0]) << 24 | static_cast<uint32_t>(buffer[1]) << 16 |
           static_cast<uint32_t>(buffer[2]) << 8 | buffer[3];
}

}  // namespace zirk::board
