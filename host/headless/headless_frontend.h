// The headless front end: no window and no sound device; a virtual clock that moves only at vertical blanks, the
// controller from --input, frames saved as PNG and sound captured on request. The same run gives the same files.
#pragma once
#include "run/frontend.h"

int runHeadlessFrontend(const HostOptions& options, PadTimeline script);
