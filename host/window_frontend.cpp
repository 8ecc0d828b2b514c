#include "window_frontend.h"

#include "audio/sdl_audio.h"
#include "frame_clock.h"
#include "pad_mapping.h"
#include "session.h"
#include "window_backend.h"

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
    SDL_Surface* frame = nullptr; // for uncommon window formats: the frame converted, unscaled
    SDL_GameController* controller = nullptr;
    SDL_Surface* drawnOn = nullptr; // the window surface the black border was last painted on, and its size
    int drawnWidth = 0;
    int drawnHeight = 0;

    ~Window() {
        if (controller) SDL_GameControllerClose(controller);
        if (frame) SDL_FreeSurface(frame);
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

// Nearest-neighbour scaling by a whole number into a 4-byte surface, red and blue swapped on the way when the
// surface is XRGB (as X11's are): each row is widened once and copied down. SDL's own conversion and stretch take
// two passes and work pixel by pixel, at several times the cost.
template <bool kSwapRedBlue>
void scaleInto(const std::vector<uint32_t>& pixels, SDL_Surface* surface, const SDL_Rect& target, int scale) {
    auto* out = static_cast<uint8_t*>(surface->pixels) + target.y * surface->pitch + target.x * 4;
    for (int y = 0; y < device::kScreenHeight; ++y) {
        const uint32_t* in = &pixels[size_t(y) * device::kScreenWidth];
        auto* row = reinterpret_cast<uint32_t*>(out);
        for (int x = 0; x < device::kScreenWidth; ++x) {
            uint32_t v = in[x];
            if (kSwapRedBlue) v = (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
            if (scale == 2) { // the usual window: a loop the compiler can widen
                row[2 * x] = row[2 * x + 1] = v;
            } else {
                for (int k = 0; k < scale; ++k) row[x * scale + k] = v;
            }
        }
        for (int k = 1; k < scale; ++k) std::memcpy(out + k * surface->pitch, out, size_t(target.w) * 4);
        out += scale * surface->pitch;
    }
}

// Shows the frame at the largest whole-number scale that fits the window (every pixel of the console square and
// sharp), centred on black. The surface is asked for each time: SDL makes a new one when the window's size changes.
void present(Window& w, const std::vector<uint32_t>& pixels) {
    SDL_Surface* surface = SDL_GetWindowSurface(w.window);
    if (!surface) return;
    const int scale =
        std::max(1, std::min(surface->w / device::kScreenWidth, surface->h / device::kScreenHeight));
    SDL_Rect target{(surface->w - device::kScreenWidth * scale) / 2, (surface->h - device::kScreenHeight * scale) / 2,
                    device::kScreenWidth * scale, device::kScreenHeight * scale};
    if (surface != w.drawnOn || surface->w != w.drawnWidth || surface->h != w.drawnHeight) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        w.drawnOn = surface;
        w.drawnWidth = surface->w;
        w.drawnHeight = surface->h;
    }
    const Uint32 format = surface->format->format;
    const bool fits = target.x >= 0 && target.y >= 0;
    if (fits && (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888)) {
        scaleInto<true>(pixels, surface, target, scale);
    } else if (fits && (format == SDL_PIXELFORMAT_BGR888 || format == SDL_PIXELFORMAT_ABGR8888)) {
        scaleInto<false>(pixels, surface, target, scale);
    } else { // any other window format, or a window smaller than the screen: SDL converts and stretches
        if (!w.frame || w.frame->format->format != format) {
            if (w.frame) SDL_FreeSurface(w.frame);
            w.frame = SDL_CreateRGBSurfaceWithFormat(0, device::kScreenWidth, device::kScreenHeight, 0, format);
            if (!w.frame) return;
            SDL_SetSurfaceBlendMode(w.frame, SDL_BLENDMODE_NONE); // a copy, also when the window's format has alpha
        }
        SDL_ConvertPixels(device::kScreenWidth, device::kScreenHeight, SDL_PIXELFORMAT_ABGR8888, pixels.data(),
                          device::kScreenWidth * sizeof(uint32_t), format, w.frame->pixels, w.frame->pitch);
        SDL_BlitScaled(w.frame, nullptr, surface, &target);
    }
    SDL_UpdateWindowSurface(w.window);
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
                    if (event.window.event == SDL_WINDOWEVENT_EXPOSED && !pixels.empty()) present(w, pixels);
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
        if (backend.takeFrame(pixels)) present(w, pixels);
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
