// The window thread's loop: the player's keys and the window's events in, the game's frames out, the quit
// question, the window's own keys, a test's steps, and the end of the run.
#pragma once
#include "audio/sdl_audio.h"
#include "run/options.h"
#include "settings/player_settings.h"
#include "window/test_hooks.h"
#include "window/window_backend.h"
#include "window/window_picture.h"
#include "window/window_waker.h"

#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

struct Window {
    SDL_Window* window = nullptr;
    SDL_GameController* controller = nullptr;
    WindowPicture picture;

    ~Window() {
        if (controller) SDL_GameControllerClose(controller);
        if (window) SDL_DestroyWindow(window);
    }
};

// A line of the window's log ("kokmelo: " and the line, on standard error).
void logLine(const std::string& line);
// The window's size and the picture's place as a log line, so that a test (and a curious player) can see them.
std::string windowLine(SDL_Window* window);

class WindowLoop {
public:
    // firstEvent: the first of two event types registered with SDL for the loop (a new frame, the game left).
    WindowLoop(const HostOptions& options, PlayerSettings& player, Window& w, WindowBackend& backend, SdlAudio& audio,
               WindowWaker& waker, std::vector<TestStep> steps, Uint32 firstEvent);
    ~WindowLoop();

    // Window thread: runs until the session is done (or ends the process, as closing the window does).
    void run(const std::atomic<bool>& sessionDone);
    // Session thread, once the game has left: the window goes at once; returns when it has.
    void gameLeft();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};
