// Small PNG pictures made in memory for the image reader's tests and the fuzzer's seeds, and the RGBA pixels that a
// correct decoder makes of them, worked out from the PNG rules rather than through libpng's transformations.
#pragma once
#include <png.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PngPicture {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colorType = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    std::vector<uint16_t> samples; // width x height x channels samples, rows top to bottom, each below 2^bitDepth
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha; // the tRNS chunk of a palette picture
    std::optional<png_color_16> transparentColour; // the tRNS chunk of a grey or RGB picture, at the picture's depth
};

int channelCount(int colorType);
// A picture of the given kind filled with varied samples from seed; palette pictures get a full palette.
PngPicture makeVariedPicture(int width, int height, int colorType, int bitDepth, bool interlaced, unsigned seed);
std::vector<uint8_t> encodePng(const PngPicture& picture);
std::vector<uint8_t> expectedRgba(const PngPicture& picture);
void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
