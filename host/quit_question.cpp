/*
 * Asks the player whether to quit. It uses an SDL message box, or, when KOKMELO_TEST_QUIT_ANSWER
 * names a file, polls that file for a word. A SignalWatch is held for the whole question, so a
 * caught signal becomes kSignal either way.
 */
#include "quit_question.h"

#include "signal_watch.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

QuitAnswer answerFromFile(const char* path, const SignalWatch& watch) {
    while (!watch.caught()) {
        std::ifstream in(path);
        std::string word;
        // An absent or empty file reads no word, so the loop polls again after 20 ms; any word
        // other than yes counts as no.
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
    // A signal caught while the box was up wins over the player's click.
    if (watch.caught()) return QuitAnswer::kSignal;
    if (!shown) return QuitAnswer::kNo; // no box could be shown: the game goes on
    return answer == kYes ? QuitAnswer::kYes : QuitAnswer::kNo;
}
