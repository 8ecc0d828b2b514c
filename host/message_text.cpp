/*
 * Makes text fit to quote: at most 60 characters, each control or non-ASCII byte shown as ?, and
 * ... added when longer.
 */
#include "message_text.h"

namespace {
constexpr size_t kLongestQuote = 60;
} // namespace

std::string quotable(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size() && i < kLongestQuote; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += c < 0x20 || c >= 0x7f ? '?' : char(c);
    }
    if (text.size() > kLongestQuote) out += "...";
    return out;
}
