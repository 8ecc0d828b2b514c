/*
 * Builds small PNG pictures in memory, encodes them with libpng and works out the RGBA bytes a
 * decoder should give for them. makeVariedPicture fills a picture's samples, and for palette
 * pictures its palette, from a seeded generator. encodePng writes the header and any palette or
 * tRNS chunk, then packs each row with packRow and collects libpng's output through
 * appendToVector. expectedRgba reads the same samples, palette and transparency data and scales
 * every sample to 8 bits with to8Bits. writeFileBytes puts the encoded bytes in a file for the
 * reader under test.
 */
#include "png_fixture.h"

#include <cstdio>
#include <stdexcept>

// A palette picture has one channel, its index; a colour type not listed throws instead of
// returning a count.
int channelCount(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    case PNG_COLOR_TYPE_PALETTE: return 1;
    }
    throw std::invalid_argument("unknown colour type");
}

PngPicture makeVariedPicture(int width, int height, int colorType, int bitDepth, bool interlaced, unsigned seed) {
    PngPicture p;
    p.width = width;
    p.height = height;
    p.colorType = colorType;
    p.bitDepth = bitDepth;
    p.interlaced = interlaced;
    // The seed is multiplied and offset so that seed 0 still starts from a nonzero state; next()
    // steps a linear congruential generator and drops the low 8 bits, whose periods are short in
    // such generators.
    uint32_t state = seed * 2654435761u + 1;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    // limit is 2^bitDepth, so a depth of 4 gives samples 0 to 15; a palette gets limit entries
    // capped at 256 (2 at depth 1, 256 at depth 8), so every index a sample can hold has an entry.
    const uint32_t limit = 1u << bitDepth;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        for (uint32_t i = 0; i < limit && i < 256; ++i)
            p.palette.push_back({uint8_t(next()), uint8_t(next()), uint8_t(next())});
    }
    p.samples.resize(size_t(width) * height * channelCount(colorType));
    for (auto& s : p.samples) s = uint16_t(next() % limit);
    return p;
}

namespace {

// libpng's write callback: each piece of output is appended to the vector that encodePng gave as
// the io pointer.
void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// libpng's error callback: it raises std::runtime_error with libpng's message, so a failed write
// leaves encodePng through an exception.
void failWrite(png_structp, png_const_charp message) { throw std::runtime_error(message); }

// One row in the PNG's own layout: sub-byte samples packed from the high bit, 16-bit samples big-endian.
std::vector<uint8_t> packRow(const PngPicture& p, int y) {
    const int perRow = p.width * channelCount(p.colorType);
    const uint16_t* s = p.samples.data() + size_t(y) * perRow;
    std::vector<uint8_t> row;
    if (p.bitDepth == 16) {
        for (int i = 0; i < perRow; ++i) {
            row.push_back(uint8_t(s[i] >> 8));
            row.push_back(uint8_t(s[i]));
        }
    } else if (p.bitDepth == 8) {
        for (int i = 0; i < perRow; ++i) row.push_back(uint8_t(s[i]));
    } else {
        // The row is rounded up to whole bytes and starts zeroed; sample i begins i*depth bits
        // from the high end, e.g. at depth 2 sample 5 begins at bit 10, lands in byte 1 and is
        // shifted left by 8-2-2 = 4.
        row.assign((size_t(perRow) * p.bitDepth + 7) / 8, 0);
        for (int i = 0; i < perRow; ++i) {
            const int bit = i * p.bitDepth;
            row[bit / 8] |= uint8_t(s[i] << (8 - p.bitDepth - bit % 8));
        }
    }
    return row;
}

// 16-bit samples keep their high byte; lower depths scale by 255/(2^depth-1), so a 4-bit 10
// becomes 10*255/15 = 170 and a 1-bit 1 becomes 255.
uint8_t to8Bits(uint16_t sample, int bitDepth) {
    if (bitDepth == 16) return uint8_t(sample >> 8);
    return uint8_t(sample * 255 / ((1u << bitDepth) - 1));
}

} // namespace

// The writer throws on error, so it is only used on pictures that the tests build correctly.
std::vector<uint8_t> encodePng(const PngPicture& p) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failWrite, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendToVector, nullptr);
    png_set_IHDR(png, info, p.width, p.height, p.bitDepth, p.colorType,
                 p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // A palette goes into PLTE; paletteAlpha becomes a tRNS chunk giving alphas to the leading
    // palette entries only.
    if (!p.palette.empty()) png_set_PLTE(png, info, p.palette.data(), int(p.palette.size()));
    if (!p.paletteAlpha.empty())
        png_set_tRNS(png, info, p.paletteAlpha.data(), int(p.paletteAlpha.size()), nullptr);
    // The colour key of a grey or RGB picture is passed at the picture's own depth, as stored.
    if (p.transparentColour) png_set_tRNS(png, info, nullptr, 0, &*p.transparentColour);
    png_write_info(png, info);
    std::vector<std::vector<uint8_t>> rows;
    std::vector<png_bytep> rowPointers;
    // Every row is packed before any pointer is taken, and png_write_image is given the whole
    // picture, so libpng makes the Adam7 passes itself.
    for (int y = 0; y < p.height; ++y) rows.push_back(packRow(p, y));
    for (auto& r : rows) rowPointers.push_back(r.data());
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Four bytes per pixel in row order; alpha is 0xFF unless a palette alpha, an alpha channel or a
// matching colour key says otherwise.
std::vector<uint8_t> expectedRgba(const PngPicture& p) {
    const int channels = channelCount(p.colorType);
    std::vector<uint8_t> rgba;
    for (size_t i = 0; i < size_t(p.width) * p.height; ++i) {
        const uint16_t* s = p.samples.data() + i * channels;
        uint8_t r, g, b, a = 0xFF;
        switch (p.colorType) {
        case PNG_COLOR_TYPE_PALETTE:
            r = p.palette[s[0]].red;
            g = p.palette[s[0]].green;
            b = p.palette[s[0]].blue;
            // Indexes past the end of paletteAlpha keep alpha 0xFF.
            if (s[0] < p.paletteAlpha.size()) a = p.paletteAlpha[s[0]];
            break;
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            r = g = b = to8Bits(s[0], p.bitDepth);
            if (channels == 2) a = to8Bits(s[1], p.bitDepth);
            else if (p.transparentColour && p.transparentColour->gray == s[0]) a = 0;
            break;
        default:
            r = to8Bits(s[0], p.bitDepth);
            g = to8Bits(s[1], p.bitDepth);
            b = to8Bits(s[2], p.bitDepth);
            if (channels == 4) a = to8Bits(s[3], p.bitDepth);
            else if (p.transparentColour && p.transparentColour->red == s[0] &&
                     p.transparentColour->green == s[1] && p.transparentColour->blue == s[2])
                a = 0;
        }
        rgba.insert(rgba.end(), {r, g, b, a});
    }
    return rgba;
}

// Throws if the file cannot be opened; an empty vector leaves an empty file.
void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
