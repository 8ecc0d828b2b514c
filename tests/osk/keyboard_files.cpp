/*
 * Gives the tests the keyboard's eight image names in load order, a guard that makes a fresh
 * temporary directory holding graphics/ the current directory while it lives, and one-colour RGBA
 * pictures.
 */
#include "keyboard_files.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

const char* const kKeyboardFiles[8] = {"keys.png", "keys_s.png", "keys_c.png", "keys_s_c.png",
                                       "nums.png", "nums_s.png", "nums_c.png", "nums_s_c.png"};

// previous_ is read before the chdir so the destructor can return there; a failed chdir throws.
KeyboardFolder::KeyboardFolder() : previous_(std::filesystem::current_path()) {
    std::filesystem::create_directory(dir_.file("graphics"));
    if (chdir(dir_.path().c_str()) != 0) throw std::runtime_error("chdir failed");
}

KeyboardFolder::~KeyboardFolder() {
    if (chdir(previous_.c_str()) != 0) std::perror("chdir");
}

void KeyboardFolder::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    writeFileBytes(dir_.file("graphics/" + name), bytes);
}

PngPicture solidPicture(int width, int height, uint32_t rgba) {
    PngPicture p;
    p.width = width;
    p.height = height;
    p.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    // Channel 0 takes the top byte: 0x204060FF gives 0x20, 0x40, 0x60, 0xFF per pixel.
    for (int i = 0; i < width * height; ++i)
        for (int channel = 0; channel < 4; ++channel)
            p.samples.push_back(uint16_t((rgba >> (24 - 8 * channel)) & 0xFF));
    return p;
}
