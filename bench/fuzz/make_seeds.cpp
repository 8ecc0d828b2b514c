// Writes the fuzzer's seed corpus: small PNGs of our own of every colour type, bit depth and interlacing.
#include "png_fixture.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // A PNG colour type together with the bit depths it is written at.
    struct Kind {
        int colorType;
        std::vector<int> depths;
    };
    // 15 type-and-depth pairs, each written plain and interlaced, give 30 seeds numbered 1 to 30.
    const Kind kinds[] = {
        {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},     {PNG_COLOR_TYPE_RGB, {8, 16}},
        {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},      {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
        {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}},
    };
    int written = 0;
    unsigned seed = 1;
    for (const Kind& kind : kinds) {
        for (int depth : kind.depths) {
            for (bool interlaced : {false, true}) {
                // Size depends on the seed: width 5 to 8, height 3 to 7. Seed 1 gives 6 by 4.
                PngPicture p = makeVariedPicture(5 + int(seed % 4), 3 + int(seed % 5), kind.colorType, depth,
                                                 interlaced, seed);
                // Every other seed carries a transparency chunk.
                if (seed % 2 == 0) {
                    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
                        // Alpha covers just over half the palette (8 entries give 5), so later
                        // entries keep the default opacity.
                        p.paletteAlpha.assign(p.palette.size() / 2 + 1, 0x80);
                    } else if (kind.colorType == PNG_COLOR_TYPE_GRAY) {
                        // png_color_16 holds index, red, green, blue and gray; grey pictures use
                        // only gray, taken from the first sample.
                        p.transparentColour = png_color_16{0, 0, 0, 0, p.samples[0]};
                    } else if (kind.colorType == PNG_COLOR_TYPE_RGB) {
                        p.transparentColour = png_color_16{0, p.samples[0], p.samples[1], p.samples[2], 0};
                    }
                }
                char name[64];
                // The leading slash joins the name to the folder. Seed 2, for example, becomes
                // "/seed-02-type0-depth1-interlaced.png".
                std::snprintf(name, sizeof name, "/seed-%02u-type%d-depth%d%s.png", seed, kind.colorType, depth,
                              interlaced ? "-interlaced" : "");
                writeFileBytes(folder + name, encodePng(p));
                ++written;
                // The seed rises with every file, so each file gets its own size and pixels.
                ++seed;
            }
        }
    }
    std::printf("%d seeds in %s\n", written, folder.c_str());
    return 0;
}
