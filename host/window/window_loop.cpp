#include "window/window_loop.h"

#include "frames/png_writer.h"
#include "input/held_inputs.h"
#include "log/window_log.h"
#include "window/keys_overlay.h"
#include "window/quit_question.h"
#include "window/test_steps.h"
#include "window/window_geometry.h"

#include "device/backend.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

namespace {
bool isFullscreen(SDL_Window* window) { return SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP; }
} // namespace

void logLine(const std::string& line) {
    std::fprintf(stderr, "kokmelo: %s\n", line.c_str());
    std::fflush(stderr);
}

std::string windowLine(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const PictureRect p = pictureIn(w, h);
    return "window " + std::to_string(w) + "x" + std::to_string(h) + (isFullscreen(window) ? " full screen" : "") +
           ", picture at scale " + std::to_string(p.scale) + " at " + std::to_string(p.x) + "," + std::to_string(p.y);
}

namespace {

// Ends the process from the window thread while the game thread is parked at a vertical blank. The window goes first,
// so that it never stands frozen while the rest closes.
[[noreturn]] void endWithGameParked(Window& w, WindowBackend& backend, SdlAudio& audio, const std::string& why,
                                    bool toTerminal) {
    SDL_HideWindow(w.window);
    backend.stopGame();
    std::fflush(stdout);
    audio.close();
    backend.stats().report(windowLog::terminal());
    if (toTerminal) windowLog::say(why);
    else logLine(why);
    windowLog::finish();
    SDL_Quit();
    std::_Exit(0);
}

} // namespace

// The window thread's work: events in, frames out.
class WindowLoop::Impl : private TestStepHands {
public:
    Impl(const HostOptions& options, PlayerSettings& player, Window& w, WindowBackend& backend, SdlAudio& audio,
               WindowWaker& waker, std::vector<TestStep> steps)
        : options_(options), player_(player), w_(w), backend_(backend), audio_(audio), waker_(waker),
          held_(player.settings.bindings), steps_(std::move(steps)),
          musicOn_(player.settings.window.music && !options.noMusic) {
        handVolumes(); // before the game starts, so that its first note already plays at the player's volume
    }

    Uint32 frameEvent = 0;
    Uint32 closeEvent = 0;

    // Session thread: the game has left; the window goes at once, and this returns once it has.
    void gameLeft() {
        SDL_Event e{};
        e.type = closeEvent;
        SDL_PushEvent(&e);
        waker_.wake();
        std::unique_lock<std::mutex> lock(closeMutex_);
        closed_.wait(lock, [this] { return windowClosed_; });
    }

    void run(const std::atomic<bool>& sessionDone) {
        showMute();
        showMusic();
        if (!player_.settings.window.keysSeen) { // the first start: the keys once, and never again unasked
            player_.settings.window.keysSeen = true;
            saveWindow();
            toggleKeys();
        }
        std::optional<uint32_t> repeatDue; // when a held key taps again
        while (!sessionDone) {
            // Steps of a test look at the frame count every few milliseconds; a player's window sleeps until an
            // event, a new frame or a held key's next tap comes (everything that ends the loop wakes it too: the
            // second is only a safety net, and on an unchanged screen the window thread wakes about once a second).
            int waitMs = steps_.pending() ? 5 : 1000;
            for (const std::optional<uint32_t>& due : {repeatDue, keysUntil_})
                if (due) waitMs = std::clamp(static_cast<int>(*due - SDL_GetTicks()), 0, waitMs);
            if (waker_.wait(waitMs, w_.controller != nullptr)) {
                SDL_Event event;
                while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
                giveLivePad(); // the gamepad's stick moves without an event of ours
            }
            // Only now, with every event taken, is a key that is still down known to be held.
            repeatDue = backend_.repeatKeys(SDL_GetTicks());
            if (keysUntil_ && static_cast<int32_t>(SDL_GetTicks() - *keysUntil_) >= 0) toggleKeys();
            if (!windowClosed_) drawFrame(false);
            if (backend_.frameLimitReached())
                endWithGameParked(w_, backend_, audio_, "stopped after " + std::to_string(*options_.frames) + " frames",
                                  true);
            steps_.run(backend_.frames(), *this);
        }
    }

private:
    void handle(const SDL_Event& event) {
        if (event.type == frameEvent) return; // the frame is taken after the events
        if (event.type == closeEvent) return closeWindow();
        switch (event.type) {
        case SDL_QUIT:
            endWithGameParked(w_, backend_, audio_, "window closed; the game was stopped", false);
        case SDL_WINDOWEVENT:
            return windowEvent(event.window);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return key(event.key);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            if (down && homeIn(player_.settings.bindings.inputsOfPadButton(button))) return askToQuitNow();
            held_.padButton(button, down);
            return giveLivePad();
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (!w_.controller) w_.controller = SDL_GameControllerOpen(event.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (w_.controller && SDL_GameControllerFromInstanceID(event.cdevice.which) == w_.controller) {
                SDL_GameControllerClose(w_.controller);
                w_.controller = nullptr;
            }
            return;
        default:
            return;
        }
    }

    void windowEvent(const SDL_WindowEvent& e) {
        switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return standStill(WindowBackend::kUnfocused, true);
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return standStill(WindowBackend::kUnfocused, false);
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            note(windowLine(w_.window));
            if (!isFullscreen(w_.window) && !(SDL_GetWindowFlags(w_.window) & SDL_WINDOW_MAXIMIZED)) {
                player_.settings.window.width = e.data1;
                player_.settings.window.height = e.data2;
                saveWindow();
            }
            return repaint();
        case SDL_WINDOWEVENT_EXPOSED:
            return repaint();
        default:
            return;
        }
    }

    void key(const SDL_KeyboardEvent& e) {
        const bool down = e.type == SDL_KEYDOWN;
        const SDL_Keycode sym = e.keysym.sym;
        if (down && !e.repeat) { // the host's own keys; SDL's key repeat is not ours: taps repeat by themselves
            if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (e.keysym.mod & KMOD_ALT)))
                return toggleFullscreen();
            if (sym == SDLK_m) return toggleMute();
            if (sym == SDLK_n) return toggleMusic();
            if (sym == SDLK_F1) return toggleKeys();
            if (homeIn(player_.settings.bindings.inputsOfKey(sym))) return askToQuitNow();
        }
        if (e.repeat) return;
        held_.key(sym, down);
        giveLivePad(); // each event on its own: a key down and up within one wait is still a tap
    }

    void giveLivePad() { backend_.setLivePad(held_.pad(w_.controller), SDL_GetTicks()); }

    void toggleFullscreen() {
        const bool full = !isFullscreen(w_.window);
        SDL_SetWindowFullscreen(w_.window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        player_.settings.window.fullscreen = full;
        saveWindow();
        note(full ? "switched to full screen" : "switched to a window");
        note(windowLine(w_.window));
        repaint();
    }

    void toggleMute() {
        player_.settings.window.muted = !player_.settings.window.muted;
        saveWindow();
        showMute();
    }

    // The music alone; what N chooses is remembered, whatever --no-music said for this run.
    void toggleMusic() {
        musicOn_ = !musicOn_;
        player_.settings.window.music = musicOn_;
        saveWindow();
        showMusic();
    }

    void saveWindow() {
        std::string error;
        if (!player_.saveWindow(error)) note(error);
    }

    void showMute() {
        audio_.setMuted(player_.settings.window.muted);
        showTitle();
        note(player_.settings.window.muted ? "sound muted" : "sound on");
    }

    void showMusic() {
        handVolumes();
        showTitle();
        note(musicOn_ ? "music on" : "music off");
    }

    // Music off is music at volume 0 in the device's mix: the game plays on and never knows.
    void handVolumes() {
        const SoundVolumes& volumes = player_.settings.volumes;
        device::setAudioVolumes(musicOn_ ? volumes.musicPercent : 0, volumes.effectsPercent);
    }

    // "Kokmelo (muted, music off; F1: keys)": what is switched off, and where the keys are.
    void showTitle() {
        std::string off = player_.settings.window.muted ? "muted" : "";
        if (!musicOn_) off += off.empty() ? "music off" : ", music off";
        SDL_SetWindowTitle(w_.window, ("Kokmelo (" + (off.empty() ? "" : off + "; ") + "F1: keys)").c_str());
    }

    // The window's keys over the foot of the picture for a few seconds, or away again.
    void toggleKeys() {
        constexpr uint32_t kKeysShownMs = 8000;
        if (keysUntil_) keysUntil_.reset();
        else keysUntil_ = SDL_GetTicks() + kKeysShownMs;
        note(keysUntil_ ? "keys shown" : "keys hidden");
        repaint();
    }

    // HOME: the console stands still while the question is open; Yes ends the run as closing the window does.
    void askToQuitNow() {
        standStill(WindowBackend::kAsking, true);
        note("asking \"Quit Kokmelo?\" at frame " + std::to_string(backend_.frames()));
        const QuitAnswer answer = askToQuit(w_.window);
        const char* said = answer == QuitAnswer::kYes ? "yes" : answer == QuitAnswer::kNo ? "no" : "by a signal";
        note(std::string("answered ") + said + " at frame " + std::to_string(backend_.frames()));
        if (answer != QuitAnswer::kNo) endWithGameParked(w_, backend_, audio_, "quit; the game was stopped", false);
        standStill(WindowBackend::kAsking, false);
    }

    void standStill(WindowBackend::Still reason, bool still) {
        still_ = still ? (still_ | reason) : (still_ & ~unsigned{reason});
        if (still) held_.releaseAll();
        backend_.setStill(reason, still);
        repaint();
    }

    void repaint() {
        if (!windowClosed_) drawFrame(true);
    }

    void drawFrame(bool whole) {
        const bool drawn = backend_.drawFrame(
            [this](const std::vector<uint32_t>& pixels, const FreshArea& fresh) {
                w_.picture.draw(w_.window, pixels, still_ != 0, fresh, keysUntil_ ? keysLines_ : kNoLines);
            },
            whole);
        if (drawn) w_.picture.show(w_.window);
    }

    // The game has left: the window goes at once, while the module takes its time to stop.
    void closeWindow() {
        SDL_HideWindow(w_.window);
        audio_.close();
        note("window closed; the game has ended");
        std::lock_guard<std::mutex> lock(closeMutex_);
        windowClosed_ = true;
        closed_.notify_all();
    }

    // A line of the window's log, which a test's steps may wait for.
    void note(const std::string& line) {
        logLine(line);
        steps_.noted(line);
    }

    // The test steps' hands.
    void key(const std::string& name, bool down) override {
        const bool alt = name.rfind("Alt+", 0) == 0;
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = keyNamed(alt ? name.substr(4) : name).value_or(SDLK_UNKNOWN);
        e.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
        e.key.timestamp = SDL_GetTicks();
        handle(e);
    }

    void close() override {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }

    void screenshot(const std::string& path) override {
        std::vector<uint32_t> strided(size_t{device::kFrameStride} * device::kScreenHeight, 0);
        backend_.readFrame([&strided](const std::vector<uint32_t>& pixels) {
            for (int y = 0; y < device::kScreenHeight; ++y)
                std::memcpy(&strided[size_t(y) * device::kFrameStride], &pixels[size_t(y) * device::kScreenWidth],
                            device::kScreenWidth * sizeof(uint32_t));
        });
        std::string error;
        if (!saveFramePng(path, strided.data(), error)) note(error);
    }

    void resize(int width, int height) override { SDL_SetWindowSize(w_.window, width, height); }

    const HostOptions& options_;
    PlayerSettings& player_;
    Window& w_;
    WindowBackend& backend_;
    SdlAudio& audio_;
    WindowWaker& waker_;
    HeldInputs held_;
    unsigned still_ = 0;
    const std::vector<std::string> keysLines_ = keysOverlayLines(player_.settings.bindings);
    inline static const std::vector<std::string> kNoLines;
    std::optional<uint32_t> keysUntil_; // while the keys are shown: when they go (SDL_GetTicks)
    TestStepRunner steps_;
    bool musicOn_; // in this run: the saved choice, unless --no-music
    std::mutex closeMutex_;
    std::condition_variable closed_;
    bool windowClosed_ = false; // by the session thread's word that the game has left
};

WindowLoop::WindowLoop(const HostOptions& options, PlayerSettings& player, Window& w, WindowBackend& backend,
                       SdlAudio& audio, WindowWaker& waker, std::vector<TestStep> steps, Uint32 firstEvent)
    : impl_(std::make_unique<Impl>(options, player, w, backend, audio, waker, std::move(steps))) {
    impl_->frameEvent = firstEvent;
    impl_->closeEvent = firstEvent + 1;
}

WindowLoop::~WindowLoop() = default;

void WindowLoop::run(const std::atomic<bool>& sessionDone) { impl_->run(sessionDone); }

void WindowLoop::gameLeft() { impl_->gameLeft(); }
