// A message for a player who started the game from a desktop menu, where nobody reads standard error.
#pragma once
#include <string>

// Shows the text in a dialog and waits for the player to close it; does nothing where no window can be opened.
void showErrorDialog(const std::string& text);
