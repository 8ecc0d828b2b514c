// How loud the game's music and its sound effects play, in percent of full: settings.ini's [sound] music_volume and
// effects_volume, which the host hands to the device's audio output (the game never sees them).
#pragma once

// The music's loudness when the player has not chosen one: below the effects, so that a landing piece or a cleared
// row is heard over the song. A first choice, to be measured against the songs.
constexpr int kDefaultMusicVolume = 40;
constexpr int kDefaultEffectsVolume = 100;

struct SoundVolumes {
    int musicPercent = kDefaultMusicVolume;
    int effectsPercent = kDefaultEffectsVolume;
};
