// Which music plays when: the cues for each screen and state of a game.
#include "frontend/music_cues.h"

#include <gtest/gtest.h>

namespace {

// Every case starts here: only the screen and a countdown of 20 are set, well above the 3 at which
// the COLOR rows expect the danger layer; everything else keeps MusicSituation's defaults.
MusicSituation on(MusicScreen screen) {
    MusicSituation s;
    s.screen = screen;
    s.countdown = 20;
    return s;
}

// A CLASSIC game keeps the gameType that on() leaves. The table's tempos follow 114 + 6 × level
// (level 10 gives 174), and a stack of 12 or more turns the danger layer on, also on the Pause
// screen.
MusicSituation classic(int level, int stackHeight, MusicScreen screen = MusicScreen::Game) {
    MusicSituation s = on(screen);
    s.level = level;
    s.stackHeight = stackHeight;
    return s;
}

// A COLOR game is gameType 1; its rows expect tempo 0 at every level, and the danger layer at
// countdown 3 and 0 but not at 4.
MusicSituation color(int level, int countdown) {
    MusicSituation s = on(MusicScreen::Game);
    s.gameType = 1;
    s.level = level;
    s.countdown = countdown;
    return s;
}

// The game-over screen: highscore picks the fanfare over SORRY, and jingleOver asks what comes
// after it.
MusicSituation ended(int gameType, bool highscore, bool jingleOver) {
    MusicSituation s = on(MusicScreen::GameOver);
    s.gameType = gameType;
    s.highscore = highscore;
    s.jingleOver = jingleOver;
    return s;
}

// One row of the table: name labels a failure, and cue holds every field the loop compares.
struct CueCase {
    const char* name;
    MusicSituation situation;
    MusicCue cue;
};

constexpr MusicScene kTitle = MusicScene::Title, kGame = MusicScene::Game, kEnd = MusicScene::GameEnd;

TEST(MusicCues, EachScreenAndStateOfAGame) {
    const CueCase cases[] = {
        {"intro", on(MusicScreen::Intro), {Song::Title, kTitle, 0, false, 128}},
        {"menu", on(MusicScreen::Menu), {Song::Title, kTitle, 0, false, 128}},
        {"credits", on(MusicScreen::Credits), {Song::Title, kTitle, 0, false, 128}},
        {"instructions", on(MusicScreen::Instructions), {Song::Title, kTitle, 0, false, 128}},
        {"highscore list", on(MusicScreen::HighscoreList), {Song::Title, kTitle, 0, false, 128}},
        {"CLASSIC level 1", classic(1, 0), {Song::Classic, kGame, 120, false, 128}},
        {"CLASSIC level 2", classic(2, 5), {Song::Classic, kGame, 126, false, 128}},
        {"CLASSIC level 10", classic(10, 3), {Song::Classic, kGame, 174, false, 128}},
        {"CLASSIC stack one below high", classic(4, 11), {Song::Classic, kGame, 138, false, 128}},
        {"CLASSIC stack high", classic(4, 12), {Song::Classic, kGame, 138, true, 128}},
        {"CLASSIC stack at the top", classic(1, 16), {Song::Classic, kGame, 120, true, 128}},
        {"CLASSIC paused in danger", classic(3, 14, MusicScreen::Pause), {Song::Classic, kGame, 132, true, 128}},
        {"COLOR calm", color(1, 4), {Song::Color, kGame, 0, false, 128}},
        {"COLOR countdown 3", color(7, 3), {Song::Color, kGame, 0, true, 128}},
        {"COLOR countdown 0", color(10, 0), {Song::Color, kGame, 0, true, 128}},
        {"SORRY", ended(0, false, false), {Song::GameOver, kEnd, 0, false, 128}},
        {"SORRY after its jingle", ended(1, false, true), {Song::None, kEnd, 0, false, 128}},
        {"WELL DONE", ended(1, true, false), {Song::Highscore, kEnd, 0, false, 128}},
        {"name entry after the fanfare", ended(0, true, true),
         {Song::Title, MusicScene::NameEntry, 0, false, kSoftSongVolume}},
    };
    // Each field is checked on its own with the row's name, so a failing row names itself and each
    // field it got wrong.
    for (const CueCase& c : cases) {
        const MusicCue cue = musicCue(c.situation);
        EXPECT_EQ(cue.song, c.cue.song) << c.name;
        EXPECT_EQ(cue.scene, c.cue.scene) << c.name;
        EXPECT_EQ(cue.tempo, c.cue.tempo) << c.name;
        EXPECT_EQ(cue.dangerLayer, c.cue.dangerLayer) << c.name;
        EXPECT_EQ(cue.volume, c.cue.volume) << c.name;
    }
}

} // namespace
