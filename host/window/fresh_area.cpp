#include "window/fresh_area.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
constexpr int kWidth = device::kScreenWidth;
// Changed rows this close share a box: a box more costs the display a request of its own, a few rows drawn again
// cost next to nothing.
constexpr int kJoinGap = 8;

// The first column where two rows known to differ do, and one past the last: four pixels at a time, as a plain loop
// stays pixel by pixel and costs a game's frame as much as the row compare itself.
#ifdef __SSE2__
static_assert(kWidth % 4 == 0, "a row is whole groups of four pixels");

// A bit for each byte of the four pixels at x that differs.
int differingBytes(const uint32_t* a, const uint32_t* b, int x) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
    return ~_mm_movemask_epi8(_mm_cmpeq_epi32(va, vb)) & 0xffff;
}

int firstDifference(const uint32_t* a, const uint32_t* b) {
    int x = 0, bits = 0;
    while ((bits = differingBytes(a, b, x)) == 0) x += 4;
    return x + __builtin_ctz(unsigned(bits)) / 4;
}

int endOfDifference(const uint32_t* a, const uint32_t* b) {
    int x = kWidth - 4, bits = 0;
    while ((bits = differingBytes(a, b, x)) == 0) x -= 4;
    return x + (31 - __builtin_clz(unsigned(bits))) / 4 + 1;
}
#else
int firstDifference(const uint32_t* a, const uint32_t* b) {
    int x = 0;
    while (a[x] == b[x]) ++x;
    return x;
}

int endOfDifference(const uint32_t* a, const uint32_t* b) {
    int x = kWidth;
    while (a[x - 1] == b[x - 1]) --x;
    return x;
}
#endif
} // namespace

bool FreshArea::update(int row, uint32_t* shown, const uint32_t* next) {
    if (std::memcmp(shown, next, kWidth * sizeof(uint32_t)) == 0) return false; // most rows, most frames
    const int left = firstDifference(shown, next), right = endOfDifference(shown, next);
    std::memcpy(shown + left, next + left, size_t(right - left) * sizeof(uint32_t));
    add(row, left, right);
    return true;
}

void FreshArea::add(int row, int left, int right) {
    const size_t y = size_t(row);
    if (left_[y] >= right_[y]) {
        left_[y] = int16_t(left);
        right_[y] = int16_t(right);
        return;
    }
    left_[y] = std::min(left_[y], int16_t(left));
    right_[y] = std::max(right_[y], int16_t(right));
}

void FreshArea::addAll() {
    left_.fill(0);
    right_.fill(kWidth);
}

void FreshArea::clear() {
    left_.fill(kWidth);
    right_.fill(0);
}

bool FreshArea::empty() const {
    for (size_t y = 0; y < left_.size(); ++y)
        if (left_[y] < right_[y]) return false;
    return true;
}

std::vector<FreshArea::Box> FreshArea::boxes() const {
    std::vector<Box> out;
    int left = 0, right = 0, first = 0, last = -1; // the box being gathered: rows first to last
    const auto close = [&] {
        if (last >= first) out.push_back({left, first, right - left, last + 1 - first});
    };
    for (int y = 0; y < device::kScreenHeight; ++y) {
        const int l = left_[size_t(y)], r = right_[size_t(y)];
        if (l >= r) continue;
        if (last >= first && y - last <= kJoinGap) {
            left = std::min(left, l);
            right = std::max(right, r);
        } else {
            close();
            left = l;
            right = r;
            first = y;
        }
        last = y;
    }
    close();
    return out;
}
