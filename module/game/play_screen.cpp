// The play screen's frame: the running game's frame, or the pause screen.
#include "game/play_screen.h"

#include "frontend/text.h"
#include "game/classic.h"
#include "game/color.h"
#include "game/game_over.h"
#include "game/pause.h"
#include "platform/sound.h"

#include "psprtc.h"
#include "psputils.h"

namespace {
constexpr int32_t kColorGame = 1;

struct PlayScreenState {
    int32_t gameType = 0; // 0 CLASSIC, 1 COLOR, in the order of the GAME TYPE submenu
    bool paused = false;
};
PlayScreenState play;

bool colorChosen() { return play.gameType == kColorGame; }

// Leaves the running game from the pause screen: its samples are freed and its keyboard closed, and a name entry
// it was in the middle of starts afresh next time.
void abandonGame() {
    if (colorChosen())
        colorShutdown();
    else
        classicShutdown();
    rearmNameEntry(play.gameType);
}

void drawPauseScreen() {
    drawGameText("PAUSE", 200, 82);
    drawGameText("X TO CONTINUE", 136, 142);
    drawGameText("O TO EXIT", 168, 182);
}
} // namespace

void setGameType(int32_t type) { play.gameType = type; }

void setStartLevel(int32_t level) {
    if (colorChosen())
        setColorStartLevel(level);
    else
        setClassicStartLevel(level);
}

PlayView playView() {
    if (play.paused) return PlayView::Pause;
    return (colorChosen() ? colorGameOver() : classicGameOver()) ? PlayView::GameOver : PlayView::Game;
}

PlayProgress playProgress() {
    PlayProgress progress = colorChosen() ? colorProgress() : classicProgress();
    progress.gameType = play.gameType;
    return progress;
}

void startGame(const char* dataDirectory) {
    u64 tick = 0;
    sceRtcGetCurrentTick(&tick);
    setGameSeed(static_cast<uint32_t>(tick));
    if (colorChosen())
        colorStart(dataDirectory);
    else
        classicStart(dataDirectory);
    sceKernelDcacheWritebackAll();
}

bool playScreenFrame(ButtonMask buttons, TextureCache* cache) {
    setGameTextCache(cache);
    const bool wasPaused = play.paused;
    const PauseStep step = stepPause(play.paused, buttons);
    if (!step.frozen) return colorChosen() ? colorFrame(buttons) : classicFrame(buttons);

    // Frozen whole: the game's clocks, gravity and debris stand still, and every sound stops with the output.
    if (step.leave) abandonGame();
    if (play.paused != wasPaused) setSoundOutput(!play.paused);
    drawPauseScreen();
    return step.leave;
}
