#include "run/signal_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace {

volatile sig_atomic_t caughtSignal = 0;
int signalFd = -1;

void onSignal(int signal) {
    caughtSignal = signal;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(signalFd, &one, sizeof one);
}

// The box is a child of the main thread, whose thread id is the process's.
void endChildren() {
    std::ifstream list("/proc/self/task/" + std::to_string(getpid()) + "/children");
    pid_t child = 0;
    while (list >> child) kill(child, SIGKILL);
}

} // namespace

SignalWatch::SignalWatch() {
    caughtSignal = 0;
    signalFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    doneFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (signalFd < 0 || doneFd_ < 0) return; // no watch: the box still works, as before
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
    watching_ = true;
    watcher_ = std::thread([this] { watch(); });
}

SignalWatch::~SignalWatch() {
    if (watching_) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(doneFd_, &one, sizeof one);
        watcher_.join();
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    const int fd = signalFd;
    signalFd = -1;
    if (fd >= 0) close(fd);
    if (doneFd_ >= 0) close(doneFd_);
}

bool SignalWatch::caught() const { return caughtSignal != 0; }

void SignalWatch::watch() {
    for (;;) {
        // Once a signal came, the box is ended again every 50 ms: the signal may have come before it was shown.
        pollfd fds[2] = {{signalFd, POLLIN, 0}, {doneFd_, POLLIN, 0}};
        poll(fds, 2, caught() ? 50 : -1);
        if (fds[1].revents & POLLIN) return;
        if (fds[0].revents & POLLIN) {
            uint64_t signals = 0;
            [[maybe_unused]] const ssize_t taken = read(signalFd, &signals, sizeof signals);
        }
        if (caught()) endChildren();
    }
}
