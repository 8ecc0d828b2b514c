// The player's settings.ini ($XDG_CONFIG_HOME/kokmelo, ~/.config/kokmelo when unset): the window, the sound's mute,
// the music and the volumes, how keys become taps, and the key bindings. The host reads it at start and writes the
// window, mute and music back whenever they change, editing only those values so that the player's own lines and
// comments stay.
//
//   [window]    size = 960x544, fullscreen = false, keys_seen = true
//   [sound]     mute = false, music = true, music_volume = 0-100, effects_volume = 0-100 (percent)
//   [keys]      responsive = true, repeat_delay = 200, repeat_rate = 150 (milliseconds)
//   [keyboard]  CROSS = X, Space        (SDL's key names; several keys per input)
//   [gamepad]   CROSS = a               (SDL's game-controller button names)
#pragma once
#include "input/bindings.h"
#include "input/tap_settings.h"
#include "settings/sound_volumes.h"

#include <filesystem>
#include <string>
#include <vector>

struct WindowSettings {
    int width = 0; // the window's size when not full screen; 0: not chosen yet
    int height = 0;
    bool fullscreen = false;
    bool muted = false;
    bool music = true; // the window's N: the music on or off, the effects playing on
    bool keysSeen = false; // the window's keys were shown once at a start: from then on only F1 shows them
};

struct Settings {
    WindowSettings window;
    TapSettings taps;
    SoundVolumes volumes;
    Bindings bindings = Bindings::defaults();
};

// Reads the text of a settings file. Each line that cannot be used adds one message to messages:
// "FILE:LINE: what is wrong; what stays in force".
Settings parseSettings(const std::string& text, const std::string& fileName, std::vector<std::string>& messages);

// Where the file is: $XDG_CONFIG_HOME/kokmelo/settings.ini, or ~/.config/kokmelo/settings.ini.
std::filesystem::path settingsPath();

// The file's text with one value set: the key's line in the section is replaced, or added at the section's end, or
// the section is added at the end of the file.
std::string withSetting(const std::string& text, const std::string& section, const std::string& key,
                        const std::string& value);

// The file's text with the window's values set (see withSetting).
std::string withWindowSettings(const std::string& text, const WindowSettings& window);
