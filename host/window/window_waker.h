// How other threads wake the window thread: for a new frame, or for an event pushed into SDL's queue. SDL's own way
// (an event pushed while the window thread waits in SDL_WaitEventTimeout) goes through the X server and back, and on
// a virtual machine costs the game thread about a quarter of its time on a changing screen. On X11 the window thread
// therefore waits on the display's connection and on an eventfd of ours, which a wake writes: one system call.
// Elsewhere (another video driver) SDL's own way is kept.
#pragma once
#include <SDL.h>

#include <atomic>

class WindowWaker {
public:
    // eventType: what to push for a wake where SDL's own way is kept (the window thread takes it for a new frame).
    WindowWaker(SDL_Window* window, Uint32 eventType);
    WindowWaker(const WindowWaker&) = delete;
    WindowWaker& operator=(const WindowWaker&) = delete;
    ~WindowWaker();

    // Any thread: the window thread's wait ends now (or at once, if it is not waiting).
    void wake();
    // Window thread: waits until SDL has an event, a wake comes or timeoutMs pass. Whether SDL has events. While a
    // gamepad is open, SDL's own wait is used, as SDL reads a gamepad only when it fetches events, which its own
    // wait does every few milliseconds.
    bool wait(int timeoutMs, bool gamepadOpen);

private:
    bool takeWakes();

    Uint32 eventType_;
    int displayFd_ = -1; // the X11 connection, or -1 where SDL's own way is kept
    int wakeFd_ = -1;
    std::atomic<bool> inSdlWait_{false}; // the window thread waits in SDL's own way: a wake pushes an event too
};
