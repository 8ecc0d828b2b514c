// The module's entry points, reached by the loader and the host through the export tables.
#pragma once
#include "pspmoduleinfo.h"

extern "C" {
int module_start(SceSize args, const void* argp);
int module_stop(SceSize args, const void* argp);
int ModuleStartGAME();
extern const SceModuleInfo module_info;
}

// The body of "game_thread": tells the host the game begins, runs it, and returns what the host says at its end.
int gameThreadEntry(SceSize args, void* argp);
