#include "quit_question.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

volatile sig_atomic_t caughtSignal = 0;
int signalFd = -1;

void onSignal(int signal) {
    caughtSignal = signal;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(signalFd, &one, sizeof one);
}

// SDL's X11 message box runs in a child process, and the main thread waits for that child. SDL's own SIGINT and
// SIGTERM handler only sets a flag that is read when events are pumped, so while the box is open a logout or a kill
// would leave the program hanging. For the question's length, our handler takes these signals, and a watcher thread
// then ends the main thread's children (the box), which brings the main thread back.
class SignalWatch {
public:
    SignalWatch() {
        caughtSignal = 0;
        signalFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        doneFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (signalFd < 0 || doneFd_ < 0) return; // no watch: the question still works, as before
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt_);
        sigaction(SIGTERM, &action, &oldTerm_);
        watching_ = true;
        watcher_ = std::thread([this] { watch(); });
    }

    ~SignalWatch() {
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

    bool caught() const { return caughtSignal != 0; }

private:
    void watch() {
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

    // The box is a child of the main thread, whose thread id is the process's.
    static void endChildren() {
        std::ifstream list("/proc/self/task/" + std::to_string(getpid()) + "/children");
        pid_t child = 0;
        while (list >> child) kill(child, SIGKILL);
    }

    int doneFd_ = -1;
    bool watching_ = false;
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
    std::thread watcher_;
};

QuitAnswer answerFromFile(const char* path, const SignalWatch& watch) {
    while (!watch.caught()) {
        std::ifstream in(path);
        std::string word;
        if (in >> word) {
            std::remove(path); // taken: the next question waits for a new answer
            return word == "yes" ? QuitAnswer::kYes : QuitAnswer::kNo;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return QuitAnswer::kSignal;
}

} // namespace

QuitAnswer askToQuit(SDL_Window* window) {
    const SignalWatch watch;
    if (const char* path = std::getenv("KOKMELO_TEST_QUIT_ANSWER")) return answerFromFile(path, watch);
    enum { kNo, kYes };
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, "Yes"},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, window, "Kokmelo", "Quit Kokmelo?", 2, buttons, nullptr};
    int answer = kNo;
    const bool shown = SDL_ShowMessageBox(&box, &answer) == 0;
    if (watch.caught()) return QuitAnswer::kSignal;
    if (!shown) return QuitAnswer::kNo; // no box could be shown: the game goes on
    return answer == kYes ? QuitAnswer::kYes : QuitAnswer::kNo;
}
