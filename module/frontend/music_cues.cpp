#include "frontend/music_cues.h"

namespace {

constexpr int32_t kColorGameType = 1;

MusicCue gameCue(const MusicSituation& s) {
    MusicCue cue;
    cue.scene = MusicScene::Game;
    if (s.gameType == kColorGameType) {
        cue.song = Song::Color;
        cue.dangerLayer = s.countdown <= kDangerCountdown;
    } else {
        cue.song = Song::Classic;
        cue.tempo = kClassicBaseTempo + kClassicTempoPerLevel * (s.level - 1);
        cue.dangerLayer = s.stackHeight >= kDangerStackHeight;
    }
    return cue;
}

// SORRY: a jingle, then quiet. WELL DONE: a fanfare, then the title theme softly while the name is typed.
MusicCue gameEndCue(const MusicSituation& s) {
    MusicCue cue;
    cue.scene = MusicScene::GameEnd;
    if (!s.jingleOver) {
        cue.song = s.highscore ? Song::Highscore : Song::GameOver;
    } else if (s.highscore) {
        cue.song = Song::Title;
        cue.scene = MusicScene::NameEntry;
        cue.volume = kSoftSongVolume;
    }
    return cue;
}

} // namespace

MusicCue musicCue(const MusicSituation& s) {
    switch (s.screen) {
    case MusicScreen::Game:
    case MusicScreen::Pause: return gameCue(s); // the pause silences it by the output switch, where it stands
    case MusicScreen::GameOver: return gameEndCue(s);
    default: return MusicCue{Song::Title, MusicScene::Title};
    }
}
