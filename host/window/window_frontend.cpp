#include "window/window_frontend.h"

#include "audio/sdl_audio.h"
#include "log/window_log.h"
#include "run/session.h"
#include "settings/player_settings.h"
#include "window/test_hooks.h"
#include "window/window_backend.h"
#include "window/window_geometry.h"
#include "window/window_loop.h"
#include "window/window_waker.h"

#include "device/backend.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// Microseconds since 0001-01-01 now: the window's clock starts at the time of day.
uint64_t tickOfNow() {
    constexpr uint64_t kUnixEpochTick = 62135596800000000ull;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTick + static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

bool openWindow(const HostOptions& options, const WindowSettings& saved, Window& w, std::string& error) {
    // The frame goes straight into the window's own surface, which SDL shows through shared memory on X11. By default
    // SDL would route that surface through an OpenGL texture, and on a machine without a graphics card (a virtual
    // display, a remote desktop) Mesa's software OpenGL then costs several times what the game itself does. The
    // SDL_FRAMEBUFFER_ACCELERATION environment variable still decides when it is set.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    const FirstWindow first = firstWindow(usable.w, usable.h, options.scale, saved.width, saved.height);
    if (!first.note.empty()) windowLog::say(first.note);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (options.fullscreen || saved.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w.window = SDL_CreateWindow("Kokmelo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, first.width, first.height,
                                flags);
    if (!w.window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(w.window, device::kScreenWidth, device::kScreenHeight);
    if (!SDL_GetWindowSurface(w.window)) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    return true;
}

} // namespace

namespace {

// The game's session on a thread of its own while this thread runs the window; then the end of the run.
int playInWindow(const HostOptions& options, PlayerSettings& player, Window& w, WindowBackend& backend,
                 SdlAudio& audio, std::vector<TestStep> steps) {
    // The window thread sleeps until an event comes: input, or the game thread's word that a new frame is there.
    const Uint32 frameEvent = SDL_RegisterEvents(2);
    WindowWaker waker(w.window, frameEvent);
    WindowLoop loop(options, player, w, backend, audio, waker, std::move(steps), frameEvent);
    backend.setNotify([&waker] { waker.wake(); });
    device::setBackend(&backend);

    std::atomic<bool> sessionDone{false};
    int sessionStatus = 0;
    std::string sessionError;
    std::thread session([&] {
        sessionStatus = runModuleSession(options.modulePath, sessionError, [&loop] { loop.gameLeft(); });
        sessionDone = true;
        SDL_Event done{};
        done.type = SDL_USEREVENT;
        SDL_PushEvent(&done);
        waker.wake();
    });
    loop.run(sessionDone);
    session.join();
    std::fflush(stdout);
    audio.close();
    backend.stats().report(windowLog::terminal());
    device::setBackend(nullptr);
    SDL_Quit();
    if (sessionStatus != 0) windowLog::say(sessionError);
    windowLog::finish();
    return sessionStatus;
}

// A run that cannot start: one line for the player, and the status of a folder or display that cannot be used.
int cannotStart(const std::string& why) {
    windowLog::say(why);
    return 2;
}

} // namespace

int runWindowFrontend(const HostOptions& options, PadTimeline script) {
    windowLog::start(options.verbose);
    PlayerSettings player;
    player.load(windowLog::say);
    std::vector<TestStep> steps;
    std::string error;
    if (!readTestSteps(steps, error)) return cannotStart(error);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        return cannotStart(std::string("no display to open a window on (") + SDL_GetError() +
                           "); run with --headless instead");
    Window w;
    if (!openWindow(options, player.settings.window, w, error)) {
        SDL_Quit();
        return cannotStart(error + "; run with --headless instead");
    }
    logLine(windowLine(w.window));

    SdlAudio audio;
    if (!audio.open()) windowLog::say("no sound device; playing silently");
    std::optional<PadTimeline> replay;
    if (!options.inputScript.empty()) replay = std::move(script);
    WindowBackend backend(options, std::move(replay), options.startTick.value_or(tickOfNow()), audio,
                          player.settings.taps);
    if (!backend.openRecording(error)) {
        SDL_Quit();
        return cannotStart(error);
    }
    return playInWindow(options, player, w, backend, audio, std::move(steps));
}
