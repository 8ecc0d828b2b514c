/*
 * Loads the player's settings file into PlayerSettings, writes the window's values back through
 * replaceFile, and builds the --controls listing from whichever bindings are in force.
 */
#include "player_settings.h"

#include "replace_file.h"

#include <cstdio>

void PlayerSettings::load(const std::function<void(const std::string&)>& say) {
    std::string text;
    // fromFile stays false when the read fails, so controlsListing reports the defaults.
    if (!readWholeFile(path, text)) return;
    fromFile = true;
    std::vector<std::string> messages;
    settings = parseSettings(text, path.string(), messages);
    for (const std::string& m : messages) say(m);
}

bool PlayerSettings::saveWindow(std::string& error) const {
    std::string text;
    // A missing file leaves text empty, so withWindowSettings builds the file's contents from
    // nothing; the read's result is not checked.
    readWholeFile(path, text);
    const std::string changed = withWindowSettings(text, settings.window);
    // An unchanged text skips the write entirely, so a save with nothing new touches nothing on
    // disk.
    return changed == text || replaceFile(path, changed, error);
}

std::string controlsListing(const PlayerSettings& player) {
    const std::string source = player.fromFile ? "from " + player.path.string()
                                               : "the defaults (" + player.path.string() + " does not exist)";
    return "Key bindings in force: " + source + "\n\n" + describeBindings(player.settings.bindings) +
           "\nThe window's own keys: F11 or Alt+Enter full screen, M mute, F1 shows the keys in the window; HOME asks "
           "\"Quit Kokmelo?\".\n";
}

int printControls() {
    PlayerSettings player;
    player.load([](const std::string& message) { std::fprintf(stderr, "kokmelo: %s\n", message.c_str()); });
    std::fputs(controlsListing(player).c_str(), stdout);
    return 0;
}
