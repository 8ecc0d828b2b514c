#include "quit_question.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

bool answerFromFile(const char* path) {
    for (;;) {
        std::ifstream in(path);
        std::string word;
        if (in >> word) {
            std::remove(path); // taken: the next question waits for a new answer
            return word == "yes";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace

bool askToQuit(SDL_Window* window) {
    if (const char* path = std::getenv("KOKMELO_TEST_QUIT_ANSWER")) return answerFromFile(path);
    enum { kNo, kYes };
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, "Yes"},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, window, "Kokmelo", "Quit Kokmelo?", 2, buttons, nullptr};
    int answer = kNo;
    if (SDL_ShowMessageBox(&box, &answer) != 0) return false; // no box could be shown: the game goes on
    return answer == kYes;
}
