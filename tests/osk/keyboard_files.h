// A private current directory with a graphics/ folder for the keyboard's images, and pictures to put there.
#pragma once
#include "gfx/png_fixture.h"
#include "gfx/temp_dir.h"

#include <cstdint>
#include <string>
#include <vector>

// The keyboard's images in the order it loads them.
extern const char* const kKeyboardFiles[8];

class KeyboardFolder {
public:
    KeyboardFolder();
    ~KeyboardFolder();
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    TempDir dir_;
    std::string previous_;
};

// One colour all over (red, green, blue, alpha).
PngPicture solidPicture(int width, int height, uint32_t rgba);
