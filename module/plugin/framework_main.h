// The plug-in framework's main: logs to the host, checks the host's version, then blocks until the module stops.
#pragma once
#include "pspkerneltypes.h"

namespace plugin {

// The version of the media player the game was built against.
inline constexpr const char* kBuiltForHostVersion = "0.38.10";

int main(int argc, char** argv);

// The semaphore main waits on; module_stop deletes it.
extern SceUID frameworkSema;

} // namespace plugin
