#include "window_picture.h"

#include "window_geometry.h"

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

// One row at twice its width and height, the usual window's scale, four pixels at a time, stored into both rows at
// once: the plain loop stays pixel by pixel at the -O2 of a player's build, four times slower, and copying the first
// row down would read it back.
template <bool kSwapRedBlue>
void widenTwice(const uint32_t* in, uint32_t* row, uint32_t* below) {
#ifdef __SSE2__
    static_assert(device::kScreenWidth % 4 == 0, "a row is whole groups of four pixels");
    const __m128i greenAlpha = _mm_set1_epi32(int(0xff00ff00u)), low = _mm_set1_epi32(0xff);
    for (int x = 0; x < device::kScreenWidth; x += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        if (kSwapRedBlue)
            v = _mm_or_si128(_mm_and_si128(v, greenAlpha),
                             _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                          _mm_slli_epi32(_mm_and_si128(v, low), 16)));
        const __m128i left = _mm_unpacklo_epi32(v, v), right = _mm_unpackhi_epi32(v, v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 2 * x), left);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 2 * x + 4), right);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(below + 2 * x), left);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(below + 2 * x + 4), right);
    }
#else
    for (int x = 0; x < device::kScreenWidth; ++x)
        row[2 * x] = row[2 * x + 1] = below[2 * x] = below[2 * x + 1] = toSurface<kSwapRedBlue>(in[x]);
#endif
}

// Nearest-neighbour scaling by a whole number into a 4-byte surface, red and blue swapped on the way when the
// surface is XRGB (as X11's are): each row is widened once and copied down (at scale 2, written twice). SDL's own conversion and stretch take
// two passes and work pixel by pixel, at several times the cost.
template <bool kSwapRedBlue>
void scaleInto(const std::vector<uint32_t>& pixels, SDL_Surface* surface, const SDL_Rect& target, int scale,
               int firstRow, int endRow) {
    auto* out = static_cast<uint8_t*>(surface->pixels) + (target.y + firstRow * scale) * surface->pitch + target.x * 4;
    for (int y = firstRow; y < endRow; ++y) {
        const uint32_t* in = &pixels[size_t(y) * device::kScreenWidth];
        auto* row = reinterpret_cast<uint32_t*>(out);
        if (scale == 2) {
            widenTwice<kSwapRedBlue>(in, row, reinterpret_cast<uint32_t*>(out + surface->pitch));
        } else {
            for (int x = 0; x < device::kScreenWidth; ++x)
                for (int k = 0; k < scale; ++k) row[x * scale + k] = toSurface<kSwapRedBlue>(in[x]);
            for (int k = 1; k < scale; ++k) std::memcpy(out + k * surface->pitch, out, size_t(target.w) * 4);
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
// Rows outside [firstRow, endRow) are as the last call left them and are not drawn again.
void WindowPicture::draw(SDL_Window* window, const std::vector<uint32_t>& shown, bool dimmed, int firstRow,
                         int endRow) {
    if (dimmed) {
        firstRow = 0;
        endRow = device::kScreenHeight;
        dimmed_.resize(shown.size());
        for (size_t i = 0; i < shown.size(); ++i) dimmed_[i] = (shown[i] >> 1) & 0x7f7f7f7fu; // half of each colour
    }
    const std::vector<uint32_t>& pixels = dimmed ? dimmed_ : shown;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    const PictureRect picture = pictureIn(surface->w, surface->h);
    const int scale = picture.scale;
    SDL_Rect target{picture.x, picture.y, picture.width, picture.height};
    if (surface != drawnOn_ || surface->w != drawnWidth_ || surface->h != drawnHeight_) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        firstRow = 0; // a new surface: everything is drawn
        endRow = device::kScreenHeight;
        drawnOn_ = surface;
        drawnWidth_ = surface->w;
        drawnHeight_ = surface->h;
    }
    if (firstRow >= endRow) return;
    const Uint32 format = surface->format->format;
    const bool fits = target.x >= 0 && target.y >= 0;
    if (fits && (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888)) {
        scaleInto<true>(pixels, surface, target, scale, firstRow, endRow);
    } else if (fits && (format == SDL_PIXELFORMAT_BGR888 || format == SDL_PIXELFORMAT_ABGR8888)) {
        scaleInto<false>(pixels, surface, target, scale, firstRow, endRow);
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
        firstRow = 0;
        endRow = device::kScreenHeight;
    }
    // Only the rows that changed go to the screen; a band drawn before the last show joins this one.
    if (pending_ == Shown::Whole || (firstRow == 0 && endRow == device::kScreenHeight)) {
        pending_ = Shown::Whole;
        return;
    }
    SDL_Rect band{target.x, target.y + firstRow * scale, target.w, (endRow - firstRow) * scale};
    if (pending_ == Shown::Band) SDL_UnionRect(&band_, &band, &band);
    band_ = band;
    pending_ = Shown::Band;
}

void WindowPicture::show(SDL_Window* window) {
    if (pending_ == Shown::Whole) SDL_UpdateWindowSurface(window);
    else if (pending_ == Shown::Band) SDL_UpdateWindowSurfaceRects(window, &band_, 1);
    pending_ = Shown::Nothing;
}
