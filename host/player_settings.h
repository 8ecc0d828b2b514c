// The player's settings file as the program uses it: read once at the start, the window's values written back
// whenever they change, and the listing of kokmelo --controls.
#pragma once
#include "settings_file.h"

#include <filesystem>
#include <functional>
#include <string>

struct PlayerSettings {
    std::filesystem::path path = settingsPath();
    Settings settings;
    bool fromFile = false;

    // A missing or unreadable file leaves the defaults; each line that cannot be used goes to say.
    void load(const std::function<void(const std::string&)>& say);
    // Writes the window's values into the file (a new file renamed over the old); false with error on failure.
    bool saveWindow(std::string& error) const;
};

// What kokmelo --controls prints: where the bindings come from, then the table.
std::string controlsListing(const PlayerSettings& player);

// kokmelo --controls: prints the listing (and the file's complaints on standard error); returns the exit status.
int printControls();
