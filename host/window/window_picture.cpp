#include "window/window_picture.h"

#include "window/keys_overlay.h"
#include "window/window_geometry.h"

#include "device/backend.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

template <bool kSwapRedBlue>
uint32_t toSurface(uint32_t v) {
    return kSwapRedBlue ? (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16) : v;
}

// Columns left to right (not included, both multiples of four) of one row at twice their width and height, the usual
// window's scale, four pixels at a time, stored into both rows at once: the plain loop stays pixel by pixel at the -O2
// of a player's build, four times slower, and copying the first row down would read it back.
template <bool kSwapRedBlue>
void widenTwice(const uint32_t* in, uint32_t* row, uint32_t* below, int left, int right) {
#ifdef __SSE2__
    const __m128i greenAlpha = _mm_set1_epi32(int(0xff00ff00u)), low = _mm_set1_epi32(0xff);
    for (int x = left; x < right; x += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        if (kSwapRedBlue)
            v = _mm_or_si128(_mm_and_si128(v, greenAlpha),
                             _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                          _mm_slli_epi32(_mm_and_si128(v, low), 16)));
        const __m128i lower = _mm_unpacklo_epi32(v, v), upper = _mm_unpackhi_epi32(v, v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 2 * x), lower);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 2 * x + 4), upper);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(below + 2 * x), lower);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(below + 2 * x + 4), upper);
    }
#else
    for (int x = left; x < right; ++x)
        row[2 * x] = row[2 * x + 1] = below[2 * x] = below[2 * x + 1] = toSurface<kSwapRedBlue>(in[x]);
#endif
}

// Nearest-neighbour scaling of one box of the frame (whole groups of four pixels wide) by a whole number into a 4-byte
// surface, red and blue swapped on the way when the surface is XRGB (as X11's are): each row is widened once and
// copied down (at scale 2, written twice). SDL's own conversion and stretch take two passes and work pixel by pixel,
// at several times the cost.
template <bool kSwapRedBlue>
void scaleInto(const std::vector<uint32_t>& pixels, SDL_Surface* surface, const SDL_Rect& target, int scale,
               const FreshArea::Box& box) {
    const int left = box.x, right = box.x + box.width;
    auto* out = static_cast<uint8_t*>(surface->pixels) + (target.y + box.y * scale) * surface->pitch + target.x * 4;
    for (int y = box.y; y < box.y + box.height; ++y) {
        const uint32_t* in = &pixels[size_t(y) * device::kScreenWidth];
        auto* row = reinterpret_cast<uint32_t*>(out);
        if (scale == 2) {
            widenTwice<kSwapRedBlue>(in, row, reinterpret_cast<uint32_t*>(out + surface->pitch), left, right);
        } else {
            for (int x = left; x < right; ++x)
                for (int k = 0; k < scale; ++k) row[x * scale + k] = toSurface<kSwapRedBlue>(in[x]);
            for (int k = 1; k < scale; ++k)
                std::memcpy(out + k * surface->pitch + left * scale * 4, out + left * scale * 4,
                            size_t(right - left) * scale * 4);
        }
        out += scale * surface->pitch;
    }
}

} // namespace

WindowPicture::~WindowPicture() {
    if (frame_) SDL_FreeSurface(frame_);
}

// Draws the frame at the largest whole-number scale that fits the window (every pixel of the console square and
// sharp), centred on black. The surface is asked for each time: SDL makes a new one when the window's size changes.
// Outside the fresh area the window is as the last call left it and is not drawn again.
void WindowPicture::draw(SDL_Window* window, const std::vector<uint32_t>& shown, bool dimmed, const FreshArea& fresh,
                         const std::vector<std::string>& keys) {
    if (dimmed) {
        composed_.resize(shown.size());
        for (size_t i = 0; i < shown.size(); ++i) composed_[i] = (shown[i] >> 1) & 0x7f7f7f7fu; // half of each colour
    } else if (!keys.empty()) {
        composed_ = shown;
    }
    if (!keys.empty()) drawKeysOverlay(keys, composed_);
    const std::vector<uint32_t>& pixels = dimmed || !keys.empty() ? composed_ : shown;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    const PictureRect picture = pictureIn(surface->w, surface->h);
    const int scale = picture.scale;
    SDL_Rect target{picture.x, picture.y, picture.width, picture.height};
    bool whole = dimmed;
    if (surface != drawnOn_ || surface->w != drawnWidth_ || surface->h != drawnHeight_) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        whole = true; // a new surface: everything is drawn
        drawnOn_ = surface;
        drawnWidth_ = surface->w;
        drawnHeight_ = surface->h;
    }
    std::vector<FreshArea::Box> boxes =
        whole ? std::vector<FreshArea::Box>{{0, 0, device::kScreenWidth, device::kScreenHeight}} : fresh.boxes();
    if (boxes.empty()) return;
    static_assert(device::kScreenWidth % 4 == 0, "a row is whole groups of four pixels");
    for (FreshArea::Box& box : boxes) { // widened to whole groups of four pixels, as the scaling draws them
        const int right = (box.x + box.width + 3) & ~3;
        box.x &= ~3;
        box.width = right - box.x;
    }
    const Uint32 format = surface->format->format;
    const bool fits = target.x >= 0 && target.y >= 0;
    if (fits && (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888)) {
        for (const FreshArea::Box& box : boxes) scaleInto<true>(pixels, surface, target, scale, box);
    } else if (fits && (format == SDL_PIXELFORMAT_BGR888 || format == SDL_PIXELFORMAT_ABGR8888)) {
        for (const FreshArea::Box& box : boxes) scaleInto<false>(pixels, surface, target, scale, box);
    } else { // any other window format, or a window smaller than the screen: SDL converts and stretches
        if (!frame_ || frame_->format->format != format) {
            if (frame_) SDL_FreeSurface(frame_);
            frame_ = SDL_CreateRGBSurfaceWithFormat(0, device::kScreenWidth, device::kScreenHeight, 0, format);
            if (!frame_) return;
            SDL_SetSurfaceBlendMode(frame_, SDL_BLENDMODE_NONE); // a copy, also when the window's format has alpha
        }
        SDL_ConvertPixels(device::kScreenWidth, device::kScreenHeight, SDL_PIXELFORMAT_ABGR8888, pixels.data(),
                          device::kScreenWidth * sizeof(uint32_t), format, frame_->pixels, frame_->pitch);
        SDL_BlitScaled(frame_, nullptr, surface, &target);
        whole = true;
    }
    // Only what changed goes to the screen; what was drawn before the last show joins it.
    if (whole) {
        wholePending_ = true;
        boxesPending_.clear();
    }
    if (wholePending_) return;
    for (const FreshArea::Box& box : boxes)
        boxesPending_.push_back(
            {target.x + box.x * scale, target.y + box.y * scale, box.width * scale, box.height * scale});
}

void WindowPicture::show(SDL_Window* window) {
    if (wholePending_) SDL_UpdateWindowSurface(window);
    else if (!boxesPending_.empty())
        SDL_UpdateWindowSurfaceRects(window, boxesPending_.data(), int(boxesPending_.size()));
    wholePending_ = false;
    boxesPending_.clear();
}
