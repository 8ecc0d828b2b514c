/*
 * Places the console picture in a window at the largest whole scale, centred, and sizes the first
 * window. It tries an asked scale first, then a saved size that fits, then the scale that fits the
 * usable area.
 */
#include "window/window_geometry.h"

#include "device/backend.h"

#include <algorithm>

namespace {
constexpr int kW = device::kScreenWidth;
constexpr int kH = device::kScreenHeight;

// Each side divides down to whole steps, and the smaller of the two wins, at least 1: 1920 x 1080
// gives min(4, 3) = 3, and 400 x 200 still gives 1.
int largestScale(int width, int height) { return std::max(1, std::min(width / kW, height / kH)); }
} // namespace

PictureRect pictureIn(int windowWidth, int windowHeight) {
    PictureRect r;
    r.scale = largestScale(windowWidth, windowHeight);
    r.width = kW * r.scale;
    r.height = kH * r.scale;
    // A 1920 x 1080 window at scale 3 holds a 1440 x 816 picture at 240,132. A window smaller than
    // 480 x 272 gets negative offsets, so the picture is cut evenly on both sides.
    r.x = (windowWidth - r.width) / 2;
    r.y = (windowHeight - r.height) / 2;
    return r;
}

FirstWindow firstWindow(int usableWidth, int usableHeight, std::optional<int> askedScale, int savedWidth,
                        int savedHeight) {
    const int fitting = largestScale(usableWidth, usableHeight);
    FirstWindow w;
    if (askedScale) {
        // An asked scale is only ever lowered: 5 on a 1920 x 1080 area becomes 3, with a note.
        const int scale = std::min(*askedScale, fitting);
        if (scale < *askedScale)
            w.note = "--scale " + std::to_string(*askedScale) + " makes a " + std::to_string(kW * *askedScale) + " x " +
                     std::to_string(kH * *askedScale) + " window, larger than the screen's " +
                     std::to_string(usableWidth) + " x " + std::to_string(usableHeight) + "; using scale " +
                     std::to_string(scale);
        w.width = kW * scale;
        w.height = kH * scale;
    } else if (savedWidth > 0 && savedHeight > 0 && savedWidth <= usableWidth && savedHeight <= usableHeight) {
        // A saved size that fits is kept, each side raised to at least the console's 480 x 272.
        w.width = std::max(kW, savedWidth);
        w.height = std::max(kH, savedHeight);
    } else {
        // A saved size that no longer fits (a window stretched past the screen, a smaller display) starts afresh.
        if (savedWidth > 0 && savedHeight > 0)
            w.note = "the saved window size " + std::to_string(savedWidth) + " x " + std::to_string(savedHeight) +
                     " is larger than the screen's " + std::to_string(usableWidth) + " x " +
                     std::to_string(usableHeight) + "; using scale " + std::to_string(fitting);
        // A saved 2000 x 1200 on a 1920 x 1080 area gives 1440 x 816 and a note.
        w.width = kW * fitting;
        w.height = kH * fitting;
    }
    return w;
}
