// The console's picture in the window: drawn at the largest whole-number scale that fits, centred on black.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

class WindowPicture {
public:
    WindowPicture() = default;
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;
    ~WindowPicture();

    // Shows the frame (480 x 272 packed ABGR pixels) in the window; dimmed, darker, so that the player sees the
    // console stand still. Only rows firstRow to endRow (not included) changed since the last call.
    void present(SDL_Window* window, const std::vector<uint32_t>& pixels, bool dimmed = false, int firstRow = 0,
                 int endRow = 272);

private:
    SDL_Surface* frame_ = nullptr;  // for uncommon window formats: the frame converted, unscaled
    SDL_Surface* drawnOn_ = nullptr; // the window surface the black border was last painted on, and its size
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;
    std::vector<uint32_t> dimmed_;
};
