// The player's settings file as the program uses it: read once at the start, the window's values written back
// whenever they change, and the listing of kokmelo --controls.
#pragma once
#include "settings/settings_file.h"

#include <filesystem>
#include <functional>
#include <string>

struct PlayerSettings {
    std::filesystem::path path = settingsPath();
    Settings settings;
    bool fromFile = false;

    // A missing file leaves the defaults. A file that cannot be read (not a regular file, larger than 1 MiB, a
    // read error) leaves them too, says why in one line and is never replaced in this run. The lines that cannot
    // be used go to say, the first few of them and then their count.
    void load(const std::function<void(const std::string&)>& say);
    // Writes the window's values into the file (a new file renamed over the old). False with one line in error
    // when the file is not saved and that has not been said yet; a refusal is said once.
    bool saveWindow(std::string& error);

    // Why the file was not read; empty when it was, or when there is none.
    const std::string& unreadable() const { return unreadable_; }

private:
    std::string unreadable_;
    std::string lastSaid_;
};

// What kokmelo --controls prints: where the bindings come from, then the table.
std::string controlsListing(const PlayerSettings& player);

// kokmelo --controls: prints the listing (and the file's complaints on standard error); returns the exit status.
int printControls();
