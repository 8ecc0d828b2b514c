/*
 * Asks the player whether to quit, in an SDL message box built from kQuitButtons, or by polling a
 * file when testQuitAnswerFile gives a path. Either way a SignalWatch covers the wait, so a signal
 * caught during it yields kSignal instead of an answer.
 */
#include "window/quit_question.h"

#include "run/signal_watch.h"
#include "window/test_hooks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

// Polls every 20 ms until the file holds a word; only "yes" means yes, and any other word means
// no.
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
    if (const std::optional<std::string> path = testQuitAnswerFile()) return answerFromFile(path->c_str(), watch);
    constexpr int kCount = static_cast<int>(std::size(kQuitButtons));
    SDL_MessageBoxButtonData buttons[kCount];
    for (int i = 0; i < kCount; ++i) {
        const QuitButton& b = kQuitButtons[i];
        Uint32 flags = 0;
        if (b.onReturn) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (b.onEscape) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // The button's id is its index into kQuitButtons, which is how the chosen answer is found
        // afterwards.
        buttons[i] = {flags, i, b.text};
    }
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, window, "Kokmelo", "Quit Kokmelo?", kCount, buttons,
                                 nullptr};
    int chosen = -1;
    const bool shown = SDL_ShowMessageBox(&box, &chosen) == 0;
    // A caught signal outranks whatever button was chosen.
    if (watch.caught()) return QuitAnswer::kSignal;
    // No box could be shown, or it was closed without a button: the game goes on.
    if (!shown || chosen < 0 || chosen >= kCount) return QuitAnswer::kNo;
    return kQuitButtons[chosen].answer;
}
