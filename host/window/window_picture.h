// The console's picture in the window: drawn at the largest whole-number scale that fits, centred on black.
#pragma once
#include "window/fresh_area.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

class WindowPicture {
public:
    WindowPicture() = default;
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;
    ~WindowPicture();

    // Draws the frame (480 x 272 packed ABGR pixels) into the window's surface; dimmed, darker, so that the player
    // sees the console stand still; with the lines of the window's keys over its foot when keys is not empty. Only
    // the fresh area changed since the last call (the keys coming or going change it all).
    void draw(SDL_Window* window, const std::vector<uint32_t>& pixels, bool dimmed, const FreshArea& fresh,
              const std::vector<std::string>& keys = {});
    // Puts what draw changed on the screen. Apart from draw, so that the frame's pixels need not stay locked while
    // the display takes its time.
    void show(SDL_Window* window);

private:
    SDL_Surface* frame_ = nullptr;  // for uncommon window formats: the frame converted, unscaled
    SDL_Surface* drawnOn_ = nullptr; // the window surface the black border was last painted on, and its size
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;
    std::vector<uint32_t> composed_; // the frame dimmed or with the keys over it
    bool wholePending_ = false;         // what draw left for show: the whole window,
    std::vector<SDL_Rect> boxesPending_; // or these parts of it
};
