// A highscore.dat the game could not read a table from may still hold a player's scores (a read error can pass):
// before a save replaces it, it is kept under a name of its own.
#pragma once
#include <cstddef>

// Keeps the file at path under the first free name of "<path>.bad", "<path>.bad.1", ... beside it, never over an
// older one: as a second link to the same bytes, or a copy where the file system has no such links. Writes the name
// kept (without its folder) to keptName, empty when the file is gone and there is nothing to keep; false when the
// file could not be kept.
bool keepUnreadFile(const char* path, char* keptName, std::size_t size);
