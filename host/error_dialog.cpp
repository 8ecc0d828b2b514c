/*
 * Shows the text in an SDL error message box with no parent window.
 */
#include "error_dialog.h"

#include <SDL.h>

void showErrorDialog(const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Kokmelo", text.c_str(), nullptr);
}
