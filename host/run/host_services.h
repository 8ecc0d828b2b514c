// The media player's side of the plug-in link: the four functions a game module calls, and what the host learns
// from them.
#pragma once
#include "run/module_loader.h"

#include <cstdint>
#include <string>

namespace hostServices {

// The version text hostVersion answers.
void setVersion(const std::string& version);

// The functions offered to modules, by NID.
HostExports exports();

// Waits until the game has called hostLeaveGame. Returns false on time-out (timeoutMicros 0: no time-out).
bool waitGameLeft(uint64_t timeoutMicros);
bool gameLeft();
// The kernel thread that entered the game (0 before hostEnterGame).
int gameThreadId();

// Writes one line of the host's log to standard error: "LEVEL FILE:LINE TEXT".
void logLine(int level, const char* file, int line, const std::string& text);

} // namespace hostServices
