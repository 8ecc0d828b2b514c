/*
 * Encodes the frame through libpng as an 8-bit RGB PNG, one row at a time, dropping each pixel's
 * alpha byte.
 */
#include "frames/png_writer.h"

#include "device/backend.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

bool saveFramePng(const std::string& path, const uint32_t* frame, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    std::vector<png_byte> row(device::kScreenWidth * 3);
    // libpng reports an error by jumping back here, at any later png call; the row buffer is made
    // before this point, so the jump finds it whole, and the handler frees the structs and the
    // file.
    if (!info || setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        std::fclose(file);
        error = "cannot encode " + path;
        return false;
    }
    png_init_io(writer, file);
    png_set_IHDR(writer, info, device::kScreenWidth, device::kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer, info);
    for (int y = 0; y < device::kScreenHeight; ++y) {
        for (int x = 0; x < device::kScreenWidth; ++x) {
            // In 0xAABBGGRR the low byte is red, then green, then blue; rows are read kFrameStride
            // pixels apart.
            const uint32_t p = frame ? frame[y * device::kFrameStride + x] : 0;
            row[x * 3] = static_cast<png_byte>(p);
            row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(p >> 16);
        }
        png_write_row(writer, row.data());
    }
    png_write_end(writer, nullptr);
    png_destroy_write_struct(&writer, &info);
    // A failed close may have lost buffered bytes, so the PNG counts as unsaved.
    if (std::fclose(file) != 0) {
        error = "cannot finish " + path;
        return false;
    }
    return true;
}
