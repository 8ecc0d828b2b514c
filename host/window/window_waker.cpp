#include "window/window_waker.h"

#include <SDL_syswm.h> // X11's headers, kept out of every other file: they define Window, None, Status...

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

WindowWaker::WindowWaker(SDL_Window* window, Uint32 eventType) : eventType_(eventType) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ >= 0) displayFd_ = ConnectionNumber(info.info.x11.display);
}

WindowWaker::~WindowWaker() {
    if (wakeFd_ >= 0) close(wakeFd_);
}

void WindowWaker::wake() {
    if (displayFd_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one); // full after 2^64 - 2 wakes
        if (!inSdlWait_) return;
    }
    SDL_Event e{};
    e.type = eventType_;
    SDL_PushEvent(&e);
}

bool WindowWaker::takeWakes() {
    uint64_t wakes = 0;
    return ::read(wakeFd_, &wakes, sizeof wakes) == sizeof wakes;
}

bool WindowWaker::wait(int timeoutMs, bool gamepadOpen) {
    if (displayFd_ < 0) return SDL_WaitEventTimeout(nullptr, timeoutMs) == 1;
    if (gamepadOpen) {
        inSdlWait_ = true; // before the look at the wakes: a wake after that look pushes an event
        if (!takeWakes()) SDL_WaitEventTimeout(nullptr, timeoutMs);
        inSdlWait_ = false;
        takeWakes();
        return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Whatever the display sent is fetched first: some of it may already lie read in Xlib's queue, where the
    // connection no longer shows it.
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    pollfd fds[2] = {{displayFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) > 0 && (fds[1].revents & POLLIN)) takeWakes();
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}
