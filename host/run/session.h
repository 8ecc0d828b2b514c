// One run of a game module, as the media player drives it: load, start, run the game, stop, unload.
#pragma once
#include <functional>
#include <string>

// Returns 0 when the game ran and the module unloaded itself, 2 when the module file could not be used
// (error says why), 1 when the module did not stop as it should (error says why). gameLeft, when given, runs as
// soon as the game has left, before the module is stopped (which takes a while): the window closes there.
int runModuleSession(const std::string& modulePath, std::string& error, const std::function<void()>& gameLeft = {});
