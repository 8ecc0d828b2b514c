// A player's hands and eyes on the X display, for bench/exit/run_exit_bench: finds the Kokmelo window, gives it the
// keyboard, presses keys on it as key events from the X server, and times how long after the last key the window
// is taken off the screen. One process that listens to the server itself, so the time is the program's and the
// server's alone, not that of starting a tool for every look.
//
//   bench_exit_probe KEY...   presses each key (an X key name: Return, Down, x) for 20 ms, 300 ms apart (600 ms
//                             after Return, for the intro to end), waits for the window to go after the last, and
//                             prints "gone after N.N ms"; status 1 when it is still there 10 s later.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A mapped top-level window (or child of one) whose name is "Kokmelo" or begins with "Kokmelo ".
Window findGame(Display* display, Window under) {
    char* name = nullptr;
    if (XFetchName(display, under, &name) && name) {
        const bool game = std::strcmp(name, "Kokmelo") == 0 || std::strncmp(name, "Kokmelo ", 8) == 0;
        XFree(name);
        XWindowAttributes attributes;
        if (game && XGetWindowAttributes(display, under, &attributes) && attributes.map_state == IsViewable) return under;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = findGame(display, children[i]);
        if (children) XFree(children);
    }
    return found;
}

// Key events come from the X server's test extension, as from a keyboard: through the server's focus, like a
// player's. The library is opened at run time, so that building the benchmarks needs no more than Xlib's headers.
using FakeKeyEvent = int (*)(Display*, unsigned keycode, Bool isPress, unsigned long delay);
FakeKeyEvent fakeKeyEvent = nullptr;

bool openTestExtension() {
    void* library = dlopen("libXtst.so.6", RTLD_NOW);
    if (library) fakeKeyEvent = reinterpret_cast<FakeKeyEvent>(dlsym(library, "XTestFakeKeyEvent"));
    return fakeKeyEvent != nullptr;
}

void sendKey(Display* display, const char* keyName, bool down) {
    fakeKeyEvent(display, XKeysymToKeycode(display, XStringToKeysym(keyName)), down ? True : False, 0);
    XFlush(display);
}

void press(Display* display, const char* keyName) {
    sendKey(display, keyName, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    sendKey(display, keyName, false);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_exit_probe KEY...\n");
        return 2;
    }
    if (!openTestExtension()) {
        std::fprintf(stderr, "bench_exit_probe: no X test extension library (Debian: libxtst6)\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_exit_probe: no X display\n");
        return 2;
    }
    Window game = 0;
    for (const auto until = Clock::now() + std::chrono::seconds(30); !game && Clock::now() < until;) {
        game = findGame(display, DefaultRootWindow(display));
        if (!game) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!game) {
        std::fprintf(stderr, "bench_exit_probe: no Kokmelo window came\n");
        return 1;
    }
    XSelectInput(display, game, StructureNotifyMask);
    XSetInputFocus(display, game, RevertToParent, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the focus

    for (int i = 1; i < argc - 1; ++i) {
        press(display, argv[i]);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::strcmp(argv[i], "Return") == 0 ? 600 : 300));
    }
    XSync(display, True); // what came before the last key is not its answer
    const auto start = Clock::now();
    press(display, argv[argc - 1]);
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == UnmapNotify || event.type == DestroyNotify) {
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                std::printf("gone after %.1f ms\n", ms);
                XCloseDisplay(display);
                return 0;
            }
        }
        if (Clock::now() - start > std::chrono::seconds(10)) {
            std::fprintf(stderr, "bench_exit_probe: the window is still there 10 s after the last key\n");
            return 1;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        timeval wait{0, 100000};
        select(fd + 1, &fds, nullptr, nullptr, &wait);
    }
}
