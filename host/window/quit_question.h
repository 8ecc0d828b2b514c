// HOME on the console: the system stops the game and asks whether to quit it. Here the host asks "Quit Kokmelo?" in
// a native message box. Return and Esc both answer No: Return is also the game's pause key, and a player pausing at
// the wrong moment must not quit; Yes is its own button.
#pragma once
#include <SDL.h>

enum class QuitAnswer {
    kNo,
    kYes,
    kSignal, // SIGINT or SIGTERM came while the question was open (a logout, a kill): the run ends as on Yes
};

// Asks in a message box; a test's answer file stands for it when the test hooks name one (window/test_hooks.h).
QuitAnswer askToQuit(SDL_Window* window);

// The message box's buttons, the answer each stands for, and which of them Return and Esc choose.
struct QuitButton {
    QuitAnswer answer;
    const char* text;
    bool onReturn;
    bool onEscape;
};
constexpr QuitButton kQuitButtons[] = {
    {QuitAnswer::kNo, "No", true, true},
    {QuitAnswer::kYes, "Yes", false, false},
};
