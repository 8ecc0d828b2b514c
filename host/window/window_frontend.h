// The window front end: the display in an SDL2 window, keyboard and gamepad as the controller, sound through SDL2.
#pragma once
#include "run/frontend.h"

// Runs the whole game in a window; returns the process's exit status.
int runWindowFrontend(const HostOptions& options, PadTimeline script);
