// The game's music: tracker songs played by the sound library's module player on its 8 music voices, beside the 8
// voices of the effects. Everything here runs on the game thread; the sound thread only mixes.
//
// Requests take effect at the next musicFrame: a new song first fades out the one playing (over kMusicFadeFrames, so
// nothing clicks), then starts from its beginning with the tempo, volume and channel mutes last asked for.
#pragma once

enum class Song { None = -1, Title, Classic, Color, GameOver, Highscore };
constexpr int kSongCount = 5;
// The module player's own volume scale (the player's music volume setting is applied apart from it, by the output).
constexpr int kFullSongVolume = 128;
constexpr int kMusicFadeFrames = 10;

// Reads every song of "<dataDirectory>/Music" once: "title", "classic", "color", "game_over" and "highscore", each
// the first of NAME.xm, NAME.it, NAME.s3m or NAME.mod that exists. A song that is missing or refused (unreadable,
// not a module the library reads, more channels than the music voices) prints the reason and "Couldn't load NAME.xm"
// and stays silent. Call after initSound.
void loadMusic(const char* dataDirectory);
// Stops the music without a fade and frees every song.
void freeMusic();

// The song to play, from its start; Song::None fades out into silence. Asking for the song already asked for does
// nothing: restartSong plays it again from its start.
void playSong(Song song);
void restartSong();
// Beats per minute, or 0 for the song's own.
void setSongTempo(int bpm);
// 0 to kFullSongVolume; a change while a song plays glides there within kMusicFadeFrames.
void setSongVolume(int volume);
// Switches one channel (0 to 7) of the song on or off.
void setSongChannel(int channel, bool on);
// The song asked for last has started and played to its end (a looping song never ends).
bool songEnded();
// Once a frame: carries out the requests and moves fades on.
void musicFrame();
