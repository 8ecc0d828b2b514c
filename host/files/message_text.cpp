/*
 * Turns file text and byte bounds into short, printable pieces of a one-line message.
 */
#include "files/message_text.h"

namespace {
constexpr size_t kLongestQuote = 60;
} // namespace

std::string quotable(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size() && i < kLongestQuote; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A UTF-8 letter becomes one '?' for each of its bytes.
        out += c < 0x20 || c >= 0x7f ? '?' : char(c);
    }
    if (text.size() > kLongestQuote) out += "...";
    return out;
}

std::string sizeText(std::size_t bytes) {
    // The largest whole unit wins: 1048576 gives "1 MiB", 65536 "64 KiB", 1000 "1000 bytes".
    if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}
