// The sound system: libmikmod's software mixer, a thread that keeps its output fed, and the sample operations of the
// games. Results: 1 for success, 2 or 4 for failures; callers test against 1 only.
#pragma once
#include <mikmod.h>

// The mixer's voices: 8 for the music's channels, 8 for the effects.
constexpr int kMusicVoices = 8;

// Sets up the library (16-bit stereo, software mixing, 8 music and 8 sample voices) and starts the thread "KokmeloAudio".
// 1: running; 4: the library could not start (no sound for this run); 2: the thread could not be created.
int initSound();
// Ends the thread, then the library. Also right after a failed initSound.
void shutdownSound();

// Loads a WAV file: mono 8- or 16-bit PCM, checked before the library reads it (see wav_check.h).
// 1: sample set; 4: the library's reason printed, sample set to none.
int loadSample(const char* path, SAMPLE*& sample);
// Plays the sample once from its start at full volume, on a voice the library chooses among the 8.
void playSample(SAMPLE* sample);
// Releases the sample; none is accepted.
void freeSample(SAMPLE* sample);
// Switches the library's output off (every voice falls silent) and on again, as the play screen does while a game
// is paused; the sound thread goes on meanwhile. Nothing happens when the library is not running.
void setSoundOutput(bool on);
// Whether the library runs, and whether its output is on (off while a game is paused).
bool soundRunning();
bool soundOutputOn();
