// Which music plays when: the rules, apart from playing it. The director (music_director.cpp) reads the situation
// off the screens and the game each frame and carries out the cue.
#pragma once
#include "platform/music.h"

#include <cstdint>

enum class MusicScreen { Intro, Menu, Credits, Instructions, HighscoreList, Game, Pause, GameOver };

struct MusicSituation {
    MusicScreen screen = MusicScreen::Intro;
    int32_t gameType = 0; // 0 CLASSIC, 1 COLOR
    int32_t level = 1; // 1 to 10
    int32_t stackHeight = 0; // CLASSIC: rows of the well that the stack reaches, 0 to 16
    int32_t countdown = 0; // COLOR: the seconds the countdown shows
    bool highscore = false; // game over: the score took a place in the list
    bool jingleOver = false; // game over: its jingle or fanfare has played to its end
};

// Where a song plays, so that the same song heard somewhere new starts again from its beginning (the title theme
// after a typed name, say), while moving among the menu's screens keeps it going.
enum class MusicScene { Title, Game, GameEnd, NameEntry };

struct MusicCue {
    Song song = Song::None;
    MusicScene scene = MusicScene::Title;
    int tempo = 0; // beats per minute; 0 for the song's own
    bool dangerLayer = false; // the themes' eighth channel, an urgent part heard only in danger
    int volume = kFullSongVolume;
};

constexpr int kDangerLayerChannel = 7;
constexpr int kClassicBaseTempo = 120;
constexpr int kClassicTempoPerLevel = 6;
// The stack stands high: four rows or fewer are left above it.
constexpr int32_t kDangerStackHeight = 12;
constexpr int32_t kDangerCountdown = 3;
// Softly, under the name entry: about 8 dB below the full song.
constexpr int kSoftSongVolume = 52;

MusicCue musicCue(const MusicSituation& situation);
