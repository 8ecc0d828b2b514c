// The door every front end goes through. A front end is a room of its own (window/, headless/) with one function
// of this shape, which runs the whole session and returns the process's exit status. Behind it the front end gives
// the device its backend (device/backend.h): the console's frames out, its controller in, its sound out and its
// clock. main picks one by the options; a new front end is a new room and one more choice there, and neither of
// the others changes.
#pragma once
#include "input/input_script.h"
#include "run/options.h"

// options: checked and complete (the module's path found); script: the controller's timeline from --input, empty
// without one.
using FrontendRun = int (*)(const HostOptions& options, PadTimeline script);
