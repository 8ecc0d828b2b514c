/*
 * Reads the player's settings file once, recording whether it was read and why it could not be,
 * and later writes only the window's lines back into the file as it then stands on disk.
 * unreadable_ connects the two: once a read has been refused, no later save touches the file.
 */
#include "settings/player_settings.h"

#include "files/replace_file.h"

#include <cstdio>

namespace {
// A settings file is a few hundred bytes; anything this large is not one.
constexpr size_t kLargestSettingsFile = 1u << 20;
// Complaints about one file beyond these are counted, not shown: a binary file would give thousands.
constexpr size_t kComplaintsShown = 5;
} // namespace

void PlayerSettings::load(const std::function<void(const std::string&)>& say) {
    std::string text;
    // A refusal leaves its reason in unreadable_, while a missing file returns at once, keeping
    // the defaults and leaving fromFile false.
    switch (readSmallFile(path, kLargestSettingsFile, text, unreadable_)) {
    case FileRead::missing: return;
    case FileRead::refused:
        say(unreadable_ + "; the default settings are in force, and the file is left as it is");
        return;
    case FileRead::read: break;
    }
    fromFile = true;
    std::vector<std::string> messages;
    settings = parseSettings(text, path.string(), messages);
    // With 12 complaints, the first 5 are shown, followed by one line counting the other 7.
    for (size_t i = 0; i < messages.size() && i < kComplaintsShown; ++i) say(messages[i]);
    if (messages.size() > kComplaintsShown)
        say(path.string() + ": ... and " + std::to_string(messages.size() - kComplaintsShown) +
            " more lines that cannot be used");
}

bool PlayerSettings::saveWindow(std::string& error) {
    // The file this run could not read holds what the player wrote: the window's values stay in memory.
    if (!unreadable_.empty()) return true;
    std::string text;
    std::string problem;
    bool saved = true;
    // The file is read again rather than rebuilt from settings, so lines and comments the player
    // changed since loading are kept; a missing file starts from empty text.
    switch (readSmallFile(path, kLargestSettingsFile, text, problem)) {
    case FileRead::refused: saved = false; break;
    case FileRead::missing: text.clear(); [[fallthrough]];
    case FileRead::read: {
        const std::string changed = withWindowSettings(text, settings.window);
        // Text that comes back unchanged is not written, so saving the same window values again
        // leaves the file alone.
        saved = changed == text || replaceFile(path, changed, problem);
        break;
    }
    }
    // A problem matching the one reported last returns true, so a failure that repeats across
    // saves is reported once.
    if (saved || problem == lastSaid_) return true;
    lastSaid_ = problem;
    error = problem + "; the file is left as it is, the window's settings stay in memory";
    return false;
}

std::string controlsListing(const PlayerSettings& player) {
    const std::string why = player.unreadable().empty() ? player.path.string() + " does not exist" : player.unreadable();
    const std::string source = player.fromFile ? "from " + player.path.string() : "the defaults (" + why + ")";
    return "Key bindings in force: " + source + "\n\n" + describeBindings(player.settings.bindings) +
           "\nThe window's own keys: F11 or Alt+Enter full screen, M mute, N music on or off, F1 shows the keys in the "
           "window; HOME asks \"Quit Kokmelo?\".\n";
}

// Always returns 0: the file's complaints go to standard error without changing the exit status.
int printControls() {
    PlayerSettings player;
    player.load([](const std::string& message) { std::fprintf(stderr, "kokmelo: %s\n", message.c_str()); });
    std::fputs(controlsListing(player).c_str(), stdout);
    return 0;
}
