// The command line's paths, checked before anything runs, so that a run never starts on a path it cannot use and
// never fails half way through on one. Each problem comes back as one line that names the option, the path and
// what is wrong with it.
#pragma once
#include "run/options.h"

#include <filesystem>
#include <optional>
#include <string>

// Makes every path of options absolute (the module moves the process's current folder) and checks it for what the
// option does with it: --input a file to read, --module a module file in a folder the game's paths fit in (the
// path becomes the one the game will see, links resolved), --memstick a folder or a place to make one, and
// --screenshot, --audio-capture and --record files to write. Returns the first problem, or nothing.
std::optional<std::string> checkPathOptions(HostOptions& options);

// The game names its files in buffers of 1024 bytes: the folder it runs from, as it sees it (links resolved), and
// the longest path it forms inside must fit. Returns that folder, or nothing with the problem in error, which
// begins with what (the option, or what the folder is).
std::optional<std::filesystem::path> gameFolderThatFits(const std::string& what, const std::filesystem::path& folder,
                                                        std::string& error);
