/*
 * Keeps a cache of textures decoded to 32-bit texels, keyed by address, format, size, buffer width
 * and swizzling. currentTexture finds or adds an entry and fills a TextureView; the conversion,
 * the pair table for bilinear fetches and the bounds of non-transparent texels are only made when
 * convertedTexels, texelPairs or visibleTexels first asks, and each stores its pointer in the view
 * so later calls return at once. forgetTextures and invalidateTextures mark entries for a fresh
 * check, and convert skips the work when the bytes in memory are unchanged.
 */
#include "texture.h"

#include "diagnostics.h"
#include "engine_parts.h"
#include "memory_check.h"
#include "pspgu.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace ge {

namespace {

// One cache entry: the key fields, the decoded texels and what is derived from them.
struct Converted {
    uintptr_t address;
    size_t bytes; // extent read in memory
    uint32_t psm, width, height, bufWidth, swizzled;
    std::vector<uint32_t> texels;
    std::vector<uint8_t> source; // the bytes in memory the texels were made from
    std::vector<uint64_t> pairs[4]; // by wrap, clamp u + 2 * clamp v; made when linear filtering asks
    bool valid = false;     // checked in this list; stale entries keep their storage
    bool converted = false; // texels match memory in this list
    bool pairsValid[4] = {false, false, false, false};
    // x0 > x1 marks no visible texel.
    TexelBounds bounds{0, 0, -1, -1};
    bool boundsValid = false;
};

// Entries are kept in order of creation; unique_ptr keeps an entry's address fixed while the
// vector grows, since views point at it.
std::vector<std::unique_ptr<Converted>>& cache() {
    static std::vector<std::unique_ptr<Converted>> c;
    return c;
}

// Zero is not a power of two.
bool powerOfTwo(uint32_t v) { return v && (v & (v - 1)) == 0; }

// Copies the top bits into the low ones so the full range maps onto 0..255: 31 gives 248 | 7 =
// 255, and 0 stays 0.
uint32_t expand5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t expand6(uint32_t v) { return (v << 2) | (v >> 4); }
// 15 * 17 = 255.
uint32_t expand4(uint32_t v) { return v * 17; }

uint32_t decode16(uint32_t psm, uint16_t p) {
    uint32_t r, g, b, a;
    switch (psm) {
    case GU_PSM_5650:
        r = expand5(p & 31);
        g = expand6((p >> 5) & 63);
        b = expand5(p >> 11);
        a = 255;
        break;
    case GU_PSM_5551:
        r = expand5(p & 31);
        g = expand5((p >> 5) & 31);
        b = expand5((p >> 10) & 31);
        a = (p >> 15) ? 255 : 0;
        break;
    default: // GU_PSM_4444
        r = expand4(p & 15);
        g = expand4((p >> 4) & 15);
        b = expand4((p >> 8) & 15);
        a = expand4(p >> 12);
        break;
    }
    // Packed with red in the low byte and alpha in the high byte; in 5650 red is the low field and
    // blue the top one.
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Byte offset of byte x of row y in a swizzled image of rowBytes bytes a row: blocks of 16 bytes x 8 rows.
size_t swizzledOffset(size_t x, size_t y, size_t rowBytes) {
    // For byte 20 of row 9 with 64-byte rows: (1 + 4 * 1) * 128 + 4 + 1 * 16 = 660.
    return ((x / 16) + (rowBytes / 16) * (y / 8)) * 128 + (x % 16) + (y % 8) * 16;
}

void convert(Converted& c) {
    const uint8_t* src = reinterpret_cast<const uint8_t*>(c.address);
    // Texels made from the same bytes in an earlier list are still right, and so are their pairs and bounds.
    if (!c.texels.empty() && c.source.size() == c.bytes && std::memcmp(c.source.data(), src, c.bytes) == 0) return;
    c.source.assign(src, src + c.bytes);
    // New bytes: pairs and bounds are rebuilt only when asked for again.
    for (bool& v : c.pairsValid) v = false;
    c.boundsValid = false;
    const size_t bpp = c.psm == GU_PSM_8888 ? 4 : 2;
    const size_t rowBytes = size_t(c.bufWidth) * bpp;
    c.texels.resize(size_t(c.width) * c.height);
    uint32_t* out = c.texels.data();
    for (uint32_t y = 0; y < c.height; ++y) {
        if (!c.swizzled && bpp == 4) {
            std::memcpy(out + size_t(y) * c.width, src + y * rowBytes, size_t(c.width) * 4);
            continue;
        }
        if (c.swizzled && bpp == 4 && c.width % 4 == 0) {
            // Four texels share each 16-byte piece of a block row.
            for (uint32_t x = 0; x < c.width; x += 4)
                std::memcpy(out + size_t(y) * c.width + x, src + swizzledOffset(size_t(x) * 4, y, rowBytes), 16);
            continue;
        }
        // Other layouts go texel by texel; 16-bit texels are decoded to 8888.
        for (uint32_t x = 0; x < c.width; ++x) {
            const size_t at = c.swizzled ? swizzledOffset(size_t(x) * bpp, y, rowBytes) : y * rowBytes + x * bpp;
            if (bpp == 4) {
                std::memcpy(out + size_t(y) * c.width + x, src + at, 4);
            } else {
                uint16_t p;
                std::memcpy(&p, src + at, 2);
                out[size_t(y) * c.width + x] = decode16(c.psm, p);
            }
        }
    }
}

void findBounds(Converted& c) {
    const int w = int(c.width), h = int(c.height);
    // Starts empty (x0 = w, x1 = -1) and stays so if every texel has alpha 0.
    TexelBounds b{w, h, -1, -1};
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = c.texels.data() + size_t(y) * w;
        int left = 0;
        while (left < w && (row[left] >> 24) == 0) ++left;
        if (left == w) continue;
        int right = w - 1;
        while ((row[right] >> 24) == 0) --right;
        b.x0 = std::min(b.x0, left);
        b.x1 = std::max(b.x1, right);
        b.y0 = std::min(b.y0, y);
        // Rows go top to bottom, so the last row with a visible texel ends up as y1.
        b.y1 = y;
    }
    c.bounds = b;
    c.boundsValid = true;
}

int pairsIndex(const TextureView& view) { return (view.clampU ? 1 : 0) + (view.clampV ? 2 : 0); }

void makePairs(Converted& c, const TextureView& view) {
    std::vector<uint64_t>& pairs = c.pairs[pairsIndex(view)];
    c.pairsValid[pairsIndex(view)] = true;
    const int w = int(c.width), h = int(c.height), stride = w + 1;
    // Rows -1..h (h + 2 of them) of w + 1 entries for columns -1..w - 1; each entry holds texel j
    // in its low 32 bits and texel j + 1 in its high 32 bits, both wrapped or clamped.
    pairs.resize(size_t(stride) * size_t(h + 2));
    auto wrap = [](int i, int size, bool clamp) {
        // The mask wrap relies on power-of-two sizes, which currentTexture requires.
        return clamp ? (i < 0 ? 0 : i >= size ? size - 1 : i) : (i & (size - 1));
    };
    for (int y = -1; y <= h; ++y) {
        const uint32_t* row = c.texels.data() + size_t(wrap(y, h, view.clampV)) * w;
        uint64_t* out = pairs.data() + size_t(y + 1) * stride;
        for (int j = -1; j < w; ++j)
            out[j + 1] = uint64_t(row[wrap(j, w, view.clampU)]) | uint64_t(row[wrap(j + 1, w, view.clampU)]) << 32;
    }
}

void setView(Converted& c, bool clampU, bool clampV, TextureView& view) {
    view = TextureView{};
    // Null until this entry has been converted since it was last marked, so the first request goes
    // through convert's byte check.
    view.texels = c.converted ? c.texels.data() : nullptr;
    view.width = int(c.width), view.height = int(c.height);
    view.clampU = clampU;
    view.clampV = clampV;
    view.entry = &c;
    // Only 8888 data can be read where it lies, so only it gets a raw pointer.
    if (c.psm == GU_PSM_8888) {
        view.raw8888 = reinterpret_cast<const uint8_t*>(c.address);
        view.swizzled = c.swizzled != 0;
        view.rowBytes = int(c.bufWidth) * 4;
    }
}

} // namespace

const uint32_t* convertedTexels(const TextureView& view) {
    if (view.texels) return view.texels;
    Converted& c = *static_cast<Converted*>(view.entry);
    if (!c.converted) {
        convert(c);
        c.converted = true;
    }
    view.texels = c.texels.data();
    return view.texels;
}

const uint64_t* texelPairs(const TextureView& view) {
    if (view.pairs) return view.pairs;
    Converted& c = *static_cast<Converted*>(view.entry);
    convertedTexels(view);
    if (!c.pairsValid[pairsIndex(view)]) makePairs(c, view);
    // Skips row -1, leaving the pointer at row 0, column -1.
    view.pairs = c.pairs[pairsIndex(view)].data() + (c.width + 1); // row 0
    return view.pairs;
}

const TexelBounds& visibleTexels(const TextureView& view) {
    if (view.bounds) return *view.bounds;
    Converted& c = *static_cast<Converted*>(view.entry);
    convertedTexels(view);
    if (!c.boundsValid) findBounds(c);
    view.bounds = &c.bounds;
    return c.bounds;
}

// A new list may come with new texture data: every entry is checked again when next used, and converted again if its
// bytes have changed.
void forgetTextures() {
    // Storage stays so convert can compare the old bytes with memory.
    for (auto& e : cache()) e->valid = e->converted = false;
}

void invalidateTextures(uintptr_t p, size_t bytes) {
    for (auto& e : cache())
        if (p < e->address + e->bytes && e->address < p + bytes) e->valid = e->converted = false;
}

TextureStatus currentTexture(const EngineState& s, TextureView& view) {
    const uint32_t psm = s.reg(RegTexPsm), width = s.reg(RegTexWidth), height = s.reg(RegTexHeight);
    const uint32_t bufWidth = s.reg(RegTexBufWidth), swizzled = s.reg(RegTexSwizzle) ? 1 : 0;
    const uintptr_t address = joinPointer(s.reg(RegTexAddrLo), s.reg(RegTexAddrHi));
    const bool clampU = s.reg(RegTexWrapU) == GU_CLAMP, clampV = s.reg(RegTexWrapV) == GU_CLAMP;

    Converted* stale = nullptr;
    for (const auto& e : cache()) {
        if (e->address == address && e->psm == psm && e->width == width && e->height == height &&
            e->bufWidth == bufWidth && e->swizzled == swizzled) {
            // A stale match is reused after the checks below, keeping its storage for the byte
            // comparison.
            if (!e->valid) {
                stale = e.get();
                break;
            }
            setView(*e, clampU, clampV, view);
            return TextureStatus::Ready;
        }
    }

    if (psm != GU_PSM_8888 && psm != GU_PSM_5650 && psm != GU_PSM_5551 && psm != GU_PSM_4444) {
        reportOnce("tex-format", "GE", "texture format %u cannot be drawn (only 8888, 5650, 5551, 4444); drawn "
                   "untextured", psm);
        return TextureStatus::Undrawable;
    }
    const size_t bpp = psm == GU_PSM_8888 ? 4 : 2;
    const size_t rowBytes = size_t(bufWidth) * bpp;
    // Sizes must be powers of two up to 512, the buffer width between the width and 4096, and
    // swizzled rows whole 16-byte pieces.
    if (!powerOfTwo(width) || !powerOfTwo(height) || width > 512 || height > 512 || bufWidth < width ||
        bufWidth > 4096 || (swizzled && rowBytes % 16 != 0)) {
        reportOnce("tex-size", "GE", "texture of %ux%u texels, buffer width %u%s cannot be drawn; drawn untextured",
                   width, height, bufWidth, swizzled ? ", swizzled" : "");
        return TextureStatus::Undrawable;
    }
    // The furthest byte a read reaches: the last byte of the last row (in the last block row when swizzled).
    const size_t lastRowBytes = size_t(width) * bpp;
    const size_t bytes = swizzled ? swizzledOffset(lastRowBytes - 1, height - 1, rowBytes) + 1
                                  : rowBytes * (height - 1) + lastRowBytes;
    // Checked before an entry is made or revalidated, so a stale entry stays marked when this
    // fails.
    if (!listPages().readable(address, bytes)) {
        report("GE", "texture at %p (%zu bytes) is not readable memory; draw skipped",
               reinterpret_cast<void*>(address), bytes);
        return TextureStatus::BadAddress;
    }
    if (!stale) {
        auto& c = cache();
        // At 64 entries the oldest is dropped.
        if (c.size() >= 64) c.erase(c.begin());
        c.push_back(std::make_unique<Converted>());
        stale = c.back().get();
        stale->address = address, stale->bytes = bytes, stale->psm = psm, stale->width = width;
        stale->height = height, stale->bufWidth = bufWidth, stale->swizzled = swizzled;
    }
    stale->valid = true;
    // Forces a conversion request to run convert, which compares bytes when a stale entry is
    // reused.
    stale->converted = false;
    setView(*stale, clampU, clampV, view);
    return TextureStatus::Ready;
}

} // namespace ge
