/*
 * Each frame builds a MusicSituation from the shown screen and, during play, the play screen's
 * progress. It then asks musicCue what should play and applies only what changed against the
 * previous cue. director carries that last cue and the jingle flag from frame to frame, and
 * stopMusic resets it so the next start begins from silence.
 */
#include "frontend/music_director.h"

#include "frontend/menu.h"
#include "frontend/music_cues.h"
#include "game/play_screen.h"
#include "platform/music.h"

namespace {

struct Director {
    MusicCue last{Song::None, MusicScene::Title};
    // The game-over screen's jingle has played to its end; forgotten when the screen goes.
    bool jingleOver = false;
};

Director director;

MusicScreen screenOnShow() {
    switch (shownScreen()) {
    case ShownScreen::Instructions: return MusicScreen::Instructions;
    case ShownScreen::Credits: return MusicScreen::Credits;
    case ShownScreen::Highscore: return MusicScreen::HighscoreList;
    case ShownScreen::Game: return MusicScreen::Game;
    case ShownScreen::Pause: return MusicScreen::Pause;
    case ShownScreen::GameOver: return MusicScreen::GameOver;
    default: return MusicScreen::Menu;
    }
}

MusicSituation situation(bool introShowing) {
    MusicSituation s;
    s.screen = introShowing ? MusicScreen::Intro : screenOnShow();
    // Progress is read only for the play screens; elsewhere the defaults stay (type 0, level 1).
    if (s.screen == MusicScreen::Game || s.screen == MusicScreen::Pause || s.screen == MusicScreen::GameOver) {
        const PlayProgress progress = playProgress();
        s.gameType = progress.gameType;
        s.level = progress.level;
        s.stackHeight = progress.stackHeight;
        s.countdown = progress.countdown;
        s.highscore = progress.highscore;
    }
    // The flag turns on once a GameEnd cue's song has ended, and stays on until the game-over
    // screen goes. It must stay on because the next cue switches song, after which songEnded would
    // refer to a different song.
    if (s.screen != MusicScreen::GameOver)
        director.jingleOver = false;
    else if (director.last.scene == MusicScene::GameEnd && songEnded())
        director.jingleOver = true;
    s.jingleOver = director.jingleOver;
    return s;
}

bool hasDangerLayer(Song song) { return song == Song::Classic || song == Song::Color; }

} // namespace

void startMusic(const char* dataDirectory) { loadMusic(dataDirectory); }

void directMusic(bool introShowing) {
    const MusicCue cue = musicCue(situation(introShowing));
    // A different song starts from the top. The same song in a new scene restarts, and the same
    // song in the same scene keeps playing.
    if (cue.song != director.last.song)
        playSong(cue.song);
    else if (cue.scene != director.last.scene)
        restartSong();
    setSongTempo(cue.tempo);
    setSongVolume(cue.volume);
    // Songs without a danger layer always keep channel 7 on; Classic and Color enable it only in
    // danger.
    setSongChannel(kDangerLayerChannel, cue.dangerLayer || !hasDangerLayer(cue.song));
    director.last = cue;
    musicFrame();
}

void stopMusic() {
    freeMusic();
    director = Director{};
}
