// The textures of one stage of the game, kept in video memory and bound by id when something is drawn.
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>

// One row of a static texture list.
struct TextureDescriptor {
    int32_t id;
    int32_t format; // a GU pixel format (GU_PSM_*)
    int32_t width;
    int32_t height;
    bool swizzle;
    int32_t fileType; // 1 = PNG file, anything else = raw pixel file
    char fileName[1024]; // relative to the textures folder
};

// What storeTexture needs to know about a decoded image.
struct TextureUpload {
    int32_t format;
    int32_t width;
    int32_t height;
    bool swizzle;
};

// One texture resident in video memory.
struct TextureEntry {
    int32_t id;
    int32_t format;
    int32_t width;
    int32_t height;
    void* address; // absolute video-memory address from vramAlloc
    bool swizzled;
};

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Loads every row from folder; a row that cannot be loaded is reported and skipped.
    void loadTextureList(const char* folder, const TextureDescriptor* rows, int count);
    bool storeTexture(int id, const TextureUpload& upload, const void* pixels);
    // Makes the texture the GU's current one; false (and the GU untouched) when no entry has that id.
    bool bindTexture(int id);

    static float bytesPerPixel(int format);
    static uint32_t textureByteSize(int width, int height, int format);
    // Rewrites an image into 16-byte x 8-row blocks. rowBytes must be a multiple of 16 and rows a multiple of 8.
    static void swizzleTexture(void* destination, const void* source, unsigned rowBytes, unsigned rows);

    // The file readers. Both fill a buffer of capacity bytes and return 0, or -1 when the file cannot be read or does
    // not fit the buffer. A PNG becomes 4 bytes a pixel, red, green, blue, alpha, rows top to bottom.
    static int loadPngImage(const char* path, void* pixels, size_t capacity);
    static int loadRawImage(const char* path, void* pixels, size_t capacity);
    // A PNG's width and height from its header, for sizing the buffer loadPngImage fills; 0, or -1 (sizes 0) when
    // the file cannot be opened or its header read.
    static int readPngSize(const char* path, uint32_t& width, uint32_t& height);
    // loadPngImage for a picture that must be width x height (a buffer of width x height x 4 bytes): one of another
    // size would be drawn garbled or not at all, so it is refused like a missing file, with "Couldn't load" and
    // both sizes printed.
    static int loadPngImageOfSize(const char* path, void* pixels, uint32_t width, uint32_t height);

private:
    std::list<TextureEntry> entries;
};
