// Export and import entries are named by NID: the first four bytes of the SHA-1 digest of the entry's name, read as
// a little-endian 32-bit number. Computed at compile time so that tables and checks share one definition.
#pragma once
#include <cstdint>
#include <string_view>

namespace device {

constexpr uint32_t sha1Prefix(std::string_view text) {
    uint32_t h[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    const uint64_t bitLength = static_cast<uint64_t>(text.size()) * 8;
    const size_t padded = ((text.size() + 8) / 64 + 1) * 64;
    auto byteAt = [&](size_t i) -> uint8_t {
        if (i < text.size()) return static_cast<uint8_t>(text[i]);
        if (i == text.size()) return 0x80;
        if (i >= padded - 8) return static_cast<uint8_t>(bitLength >> (8 * (padded - 1 - i)));
        return 0;
    };
    auto rotl = [](uint32_t v, int n) { return (v << n) | (v >> (32 - n)); };
    for (size_t block = 0; block < padded; block += 64) {
        uint32_t w[80] = {};
        for (int i = 0; i < 16; ++i)
            w[i] = (uint32_t{byteAt(block + 4 * i)} << 24) | (uint32_t{byteAt(block + 4 * i + 1)} << 16) |
                   (uint32_t{byteAt(block + 4 * i + 2)} << 8) | uint32_t{byteAt(block + 4 * i + 3)};
        for (int i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            uint32_t f = 0, k = 0;
            if (i < 20) f = (b & c) | (~b & d), k = 0x5A827999u;
            else if (i < 40) f = b ^ c ^ d, k = 0x6ED9EBA1u;
            else if (i < 60) f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDCu;
            else f = b ^ c ^ d, k = 0xCA62C1D6u;
            const uint32_t t = rotl(a, 5) + f + e + k + w[i];
            e = d, d = c, c = rotl(b, 30), b = a, a = t;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
    }
    // The digest's first four bytes are h[0] big-endian; read them little-endian.
    return ((h[0] >> 24) & 0xFF) | ((h[0] >> 8) & 0xFF00) | ((h[0] << 8) & 0xFF0000) | (h[0] << 24);
}

} // namespace device
