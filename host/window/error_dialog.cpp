#include "window/error_dialog.h"

#include "run/signal_watch.h"

#include <SDL.h>

void showErrorDialog(const std::string& text) {
    const SignalWatch watch; // a logout while the box is open still ends the program
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Kokmelo", text.c_str(), nullptr);
}
