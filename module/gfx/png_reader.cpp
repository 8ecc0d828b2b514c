// Decoding PNG files into 32-bit RGBA pixels through libpng.
#include "gfx/texture_cache.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace {

// The decoder needs only the header, the palette, the transparency chunk and the image data. Every other chunk is
// skipped unread: libpng would otherwise take whatever length a text or profile chunk claims (gigabytes, in a hostile
// file) as the size of a buffer to allocate and clear, and only warn about it.
constexpr png_byte kSkippedChunks[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0"
                                      "sPLT\0sRGB\0tEXt\0tIME\0zTXt\0";
constexpr int kSkippedChunkCount = (sizeof kSkippedChunks - 1) / 5;

void ignorePngWarning(png_structp, png_const_charp) {}

// libpng may not return to its caller after an error; we jump back to decodePng and give up on the file.
[[noreturn]] void abandonPngDecode(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Asks libpng to deliver every kind of PNG as 8-bit red, green, blue, alpha.
void requestRgba8(png_structp png, png_infop info, int bitDepth, int colorType) {
    png_set_strip_16(png); // keeps the high byte of 16-bit samples
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER); // only images without alpha get the filler
}

// Everything that can end in a longjmp happens inside this function, which owns nothing that needs releasing:
// the caller destroys the decoder and closes the file whichever way it returns.
bool decodePng(png_structp png, png_infop info, png_bytep out, size_t capacity) {
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_sig_bytes(png, 0);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlaceType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlaceType, nullptr, nullptr);

    const uint64_t rowBytes = uint64_t(width) * 4;
    if (rowBytes * height > capacity) return false;

    requestRgba8(png, info, bitDepth, colorType);
    // An interlaced image arrives in seven passes over the same rows, so it is decoded straight into the caller's
    // buffer, whose rows are exactly the image's rows.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != rowBytes) return false;

    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, out + y * rowBytes, nullptr);
    }
    png_read_end(png, info);
    return true;
}

// Reads the header only, for a caller that sizes its buffer from it.
bool readPngHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    return true;
}

// Opens the file and sets a decoder up on it; read runs on them, and both are released whichever way it returns.
template <typename Read> int readPngFile(const char* path, Read read) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return -1;

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, abandonPngDecode, ignorePngWarning);
    if (!png) {
        std::fclose(file);
        return -1;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::fclose(file);
        return -1;
    }
    png_init_io(png, file);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);

    const bool done = read(png, info);

    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return done ? 0 : -1;
}

} // namespace

int TextureCache::loadPngImage(const char* path, void* pixels, size_t capacity) {
    return readPngFile(path, [&](png_structp png, png_infop info) {
        return decodePng(png, info, static_cast<png_bytep>(pixels), capacity);
    });
}

int TextureCache::readPngSize(const char* path, uint32_t& width, uint32_t& height) {
    png_uint_32 w = 0;
    png_uint_32 h = 0;
    const int result =
        readPngFile(path, [&](png_structp png, png_infop info) { return readPngHeader(png, info, w, h); });
    width = result == 0 ? w : 0;
    height = result == 0 ? h : 0;
    return result;
}

int TextureCache::loadPngImageOfSize(const char* path, void* pixels, uint32_t width, uint32_t height) {
    uint32_t fileWidth = 0;
    uint32_t fileHeight = 0;
    if (readPngSize(path, fileWidth, fileHeight) != 0) return -1;
    if (fileWidth != width || fileHeight != height) {
        std::printf("Couldn't load %s : the picture is %ux%u, not %ux%u\n", path, unsigned(fileWidth),
                    unsigned(fileHeight), unsigned(width), unsigned(height));
        return -1;
    }
    return loadPngImage(path, pixels, size_t(width) * height * 4);
}
