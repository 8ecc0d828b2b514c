#include "window_frontend.h"

#include "audio/sdl_audio.h"
#include "frame_clock.h"
#include "pad_mapping.h"
#include "session.h"
#include "window_backend.h"
#include "window_picture.h"

#include "device/backend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Microseconds since 0001-01-01 now: the window's clock starts at the time of day.
uint64_t tickOfNow() {
    constexpr uint64_t kUnixEpochTick = 62135596800000000ull;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTick + static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_GameController* controller = nullptr;
    WindowPicture picture;

    ~Window() {
        if (controller) SDL_GameControllerClose(controller);
        if (window) SDL_DestroyWindow(window);
    }
};

bool openWindow(const HostOptions& options, Window& w, std::string& error) {
    // The frame goes straight into the window's own surface, which SDL shows through shared memory on X11. By default
    // SDL would route that surface through an OpenGL texture, and on a machine without a graphics card (a virtual
    // display, a remote desktop) Mesa's software OpenGL then costs several times what the game itself does. The
    // SDL_FRAMEBUFFER_ACCELERATION environment variable still decides when it is set.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w.window = SDL_CreateWindow("Kokmelo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                device::kScreenWidth * options.scale, device::kScreenHeight * options.scale, flags);
    if (!w.window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    if (!SDL_GetWindowSurface(w.window)) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    return true;
}

// Ends the process from the window thread while the game thread is parked at a vertical blank.
[[noreturn]] void endWithGameParked(WindowBackend& backend, SdlAudio& audio, const char* why, int status) {
    backend.stopGame();
    std::fflush(stdout);
    audio.close();
    backend.stats().report(stderr);
    std::fprintf(stderr, "kokmelo: %s\n", why);
    std::fflush(stderr);
    SDL_Quit();
    std::_Exit(status);
}

} // namespace

int runWindowFrontend(const HostOptions& options, PadTimeline script) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "kokmelo: no display to open a window on (%s); run with --headless instead\n",
                     SDL_GetError());
        return 2;
    }
    Window w;
    std::string error;
    if (!openWindow(options, w, error)) {
        std::fprintf(stderr, "kokmelo: %s; run with --headless instead\n", error.c_str());
        SDL_Quit();
        return 2;
    }

    SdlAudio audio;
    if (!audio.open()) std::fprintf(stderr, "kokmelo: no sound device; playing silently\n");
    std::optional<PadTimeline> replay;
    if (!options.inputScript.empty()) replay = std::move(script);
    WindowBackend backend(options, std::move(replay), options.startTick.value_or(tickOfNow()), audio);
    if (!backend.openRecording(error)) {
        std::fprintf(stderr, "kokmelo: %s\n", error.c_str());
        SDL_Quit();
        return 2;
    }
    // The window thread sleeps until an event comes: input, or the game thread's word that a new frame is there.
    const Uint32 frameEvent = SDL_RegisterEvents(1);
    backend.setNotify([frameEvent] {
        SDL_Event e{};
        e.type = frameEvent;
        SDL_PushEvent(&e);
    });
    device::setBackend(&backend);

    std::atomic<bool> sessionDone{false};
    int sessionStatus = 0;
    std::string sessionError;
    std::thread session([&] {
        sessionStatus = runModuleSession(options.modulePath, sessionError);
        sessionDone = true;
        SDL_Event done{};
        done.type = SDL_USEREVENT;
        SDL_PushEvent(&done);
    });

    std::vector<uint32_t> pixels;
    while (!sessionDone) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100)) {
            do {
                switch (event.type) {
                case SDL_QUIT:
                    endWithGameParked(backend, audio, "window closed; the game was stopped", 0);
                case SDL_WINDOWEVENT:
                    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) backend.setFocused(false);
                    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) backend.setFocused(true);
                    if (event.window.event == SDL_WINDOWEVENT_EXPOSED && !pixels.empty()) w.picture.present(w.window, pixels);
                    break;
                case SDL_CONTROLLERDEVICEADDED:
                    if (!w.controller) w.controller = SDL_GameControllerOpen(event.cdevice.which);
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    if (w.controller && SDL_GameControllerFromInstanceID(event.cdevice.which) == w.controller) {
                        SDL_GameControllerClose(w.controller);
                        w.controller = nullptr;
                    }
                    break;
                default:
                    break;
                }
            } while (SDL_PollEvent(&event));
            backend.setLivePad(mergePads(padFromKeyboard(SDL_GetKeyboardState(nullptr)), padFromController(w.controller)));
        }
        if (backend.takeFrame(pixels)) w.picture.present(w.window, pixels);
        if (backend.frameLimitReached()) {
            std::string line = "stopped after " + std::to_string(*options.frames) + " frames";
            endWithGameParked(backend, audio, line.c_str(), 0);
        }
    }
    session.join();
    std::fflush(stdout);
    audio.close();
    backend.stats().report(stderr);
    device::setBackend(nullptr);
    SDL_Quit();
    if (sessionStatus != 0) std::fprintf(stderr, "kokmelo: %s\n", sessionError.c_str());
    return sessionStatus;
}
