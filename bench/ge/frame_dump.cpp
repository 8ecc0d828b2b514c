// Draws the benchmark's intro-like and menu-like frames and saves them as PNG pictures: ge_frame_dump DIR
#include "scenes.h"

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Writes the visible 480 x 272 part of a frame as 8-bit RGB and returns false if opening, encoding
// or closing fails.
bool savePng(const std::string& path, const uint32_t* frame) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any encoding error, and this branch frees its state and the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, 480, 272, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(480 * 3);
    for (int y = 0; y < 272; ++y) {
        for (int x = 0; x < 480; ++x) {
            // Frame rows are 512 pixels apart, and only the first 480 of each row are saved.
            const uint32_t p = frame[y * 512 + x];
            // The low byte becomes red, the next byte green and the third blue, and the top byte
            // is dropped.
            row[x * 3] = png_byte(p), row[x * 3 + 1] = png_byte(p >> 8), row[x * 3 + 2] = png_byte(p >> 16);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    scenes::setUp();
    scenes::introFrame();
    // Each picture is saved right after its frame, since the next frame swaps the buffers.
    const bool introSaved = savePng(dir + "/intro_like.png", scenes::shownFrame());
    scenes::menuFrame();
    const bool menuSaved = savePng(dir + "/menu_like.png", scenes::shownFrame());
    // Both saves are tried before reporting, so one failure does not skip the other picture.
    if (!introSaved || !menuSaved) {
        std::fprintf(stderr, "could not write the pictures into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
