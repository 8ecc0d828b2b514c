// The web page's front end: the game in a browser tab. The page (web/ in the source tree) draws the frames the
// backend publishes, plays its audio ring through an AudioWorklet and hands over the keys and gamepads.
#pragma once
#include "input/input_script.h"
#include "run/options.h"

int runWebFrontend(const HostOptions& options, PadTimeline script);
