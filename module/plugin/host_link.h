// The four functions of the media player that the game calls. They live in the host; the loader writes their
// addresses into these pointers through the module's import table before the module starts.
#pragma once

using HostLogFunction = int (*)(const char* sourceFile, int sourceLine, int level, const char* format, ...);
using HostVersionFunction = const char* (*)();
using HostGameFunction = int (*)(int game);

extern HostLogFunction hostLog;
extern HostVersionFunction hostVersion;
extern HostGameFunction hostEnterGame;
extern HostGameFunction hostLeaveGame;

constexpr int kHostLogInfo = 50;
constexpr int kHostLogWarning = 100;
// The value the game hands to hostEnterGame and hostLeaveGame.
constexpr int kHostGameId = 3;
