// How loud the game's music and its sound effects play, in percent of full: settings.ini's [sound] music_volume and
// effects_volume, which the host hands to the device's audio output (the game never sees them).
#pragma once

// The music's loudness when the player has not chosen one: the highest at which every effect stands at least 7 dB
// above every theme's level and nothing clips (measured by bench/music on the generated songs and samples), so
// that a landing piece or a cleared row is heard over the song.
constexpr int kDefaultMusicVolume = 34;
constexpr int kDefaultEffectsVolume = 100;

struct SoundVolumes {
    int musicPercent = kDefaultMusicVolume;
    int effectsPercent = kDefaultEffectsVolume;
};
