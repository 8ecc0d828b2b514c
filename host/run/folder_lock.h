// One game per folder. Two copies on one folder would each save the highscore table they read at their start, and
// the later save would lose the other's entries; so the host locks the folder before the module starts.
#pragma once
#include <filesystem>
#include <string>

enum class FolderLock { taken, heldByAnother, failed };

// Takes an flock on a lock file in the folder, kept for the life of the process. The kernel lets go of it when
// the process ends, however it ends, so a copy that was killed never blocks the next. Unless taken, error holds
// one line: "Kokmelo is already running with FOLDER", or why the lock could not be had.
FolderLock lockGameFolder(const std::filesystem::path& folder, std::string& error);
