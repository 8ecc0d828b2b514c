// SIGINT and SIGTERM (a logout, a kill) while a message box is open. SDL's X11 message box runs in a child process,
// and the thread that shows it waits for that child. SDL's own handler for these signals only sets a flag that is read
// when events are pumped, so while a box is open the program would hang. For a watch's length, its handler takes these
// signals, and a watcher thread then ends the main thread's children (the box), which brings the main thread back.
#pragma once
#include <signal.h>

#include <thread>

class SignalWatch {
public:
    SignalWatch();
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // Whether SIGINT or SIGTERM came since the watch began: the program should end as it would have.
    bool caught() const;

private:
    void watch();

    int doneFd_ = -1;
    bool watching_ = false;
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
    std::thread watcher_;
};
