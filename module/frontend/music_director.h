// The music's director: each frame it reads what is on show and how the game stands, asks the cues what should play
// and has the music part play it. Everything runs on the game thread.
#pragma once

// Loads the songs (after the sound system has started).
void startMusic(const char* dataDirectory);
// Once a frame, after the frame's screen has run; introShowing while the intro is on show.
void directMusic(bool introShowing);
// Silences and frees the music (before the sound system ends).
void stopMusic();
