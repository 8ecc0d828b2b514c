// The menu's frame: clears, copies the background picture, and then runs the credits, the play screen or the
// menu's own input step and lists. The rules of the input step live in menu_rules.cpp.
#include "frontend/menu.h"

#include "data/menu_lines.h"
#include "data/menu_textures.h"
#include "frontend/credits.h"
#include "frontend/highscore.h"
#include "frontend/intro.h"
#include "frontend/menu_rules.h"
#include "frontend/text.h"
#include "game/play_screen.h"
#include "gfx/texture_cache.h"
#include "platform/gu_frame.h"

#include <pspge.h>
#include <pspgu.h>
#include <pspgum.h>
#include <psputils.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static_assert(kMainItemCount == kLastMenuItem + 1);
static_assert(kGameTypeItemCount == kLastGameType + 1);
static_assert(kLevelItemCount == kLastLevelIndex + 1);
static_assert(kInstructionLineCount == kLastScroll + 15);

namespace {

constexpr unsigned int kMenuClearColour = 0xFF1009B2;
constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 272;
constexpr int kBufferWidth = 512; // pixels per row of the frame buffers
constexpr size_t kBackgroundBytes = size_t(kScreenWidth) * kScreenHeight * 4;
constexpr int kPathSize = 1024;

constexpr int kListGlyphSize = 16;
constexpr uint32_t kHighlightColour = 0xFFFFFFFF;
constexpr uint32_t kDimmedColour = 0x80FFFFFF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int kInstructionLinesShown = 15;

alignas(16) unsigned int menuList[262144 / sizeof(unsigned int)];

MenuState state;
const char* dataDirectory = "";
TextureCache* menuCache = nullptr;
uint32_t* background = nullptr;
uintptr_t drawBufferOffset = 0;
// The first menu frame is drawn into whichever buffer the intro left for drawing, which the menu does not know
// yet: the first swap tells it, so the very first copy is skipped.
bool skipBackground = true;

// Forms a path from the data directory; false when it does not fit.
bool formPath(char (&path)[kPathSize], const char* format) {
    const int length = std::snprintf(path, sizeof path, format, dataDirectory);
    return length >= 0 && length < kPathSize;
}

void loadBackground() {
    char path[kPathSize];
    if (!formPath(path, "%s/Textures/kokmelo_background.png")) {
        std::printf("Failed loading background image..\n");
        return;
    }
    background = static_cast<uint32_t*>(std::aligned_alloc(16, kBackgroundBytes));
    if (!background) {
        std::printf("Memory allocation error for background image..(%s)\n", path);
        return;
    }
    // A picture of another size than the screen is refused like a file that cannot be read.
    if (TextureCache::loadPngImageOfSize(path, background, kScreenWidth, kScreenHeight) != 0) {
        std::printf("Failed loading background image..\n");
        std::free(background);
        background = nullptr;
    }
}

void copyBackground() {
    if (skipBackground) {
        skipBackground = false;
        return;
    }
    if (!background) return;
    auto* drawBuffer = static_cast<uint8_t*>(sceGeEdramGetAddr()) + drawBufferOffset;
    sceGuCopyImage(GU_PSM_8888, 0, 0, kScreenWidth, kScreenHeight, kScreenWidth, background, 0, 0, kBufferWidth,
                   drawBuffer);
    sceGuTexSync();
}

// The credits' pieces and the games' effects are drawn in this perspective.
void setProjection() {
    sceGumMatrixMode(GU_PROJECTION);
    sceGumLoadIdentity();
    sceGumPerspective(75.0f, 16.0f / 9.0f, 0.5f, 1000.0f);
    sceGumMatrixMode(GU_VIEW);
    sceGumLoadIdentity();
}

void carryOut(MenuAction action) {
    switch (action) {
    case MenuAction::None: break;
    case MenuAction::StartGame: startGame(dataDirectory); break;
    case MenuAction::ShowCredits: resetFallingPieces(); break;
    case MenuAction::ShowHighscore: formatHighscoreLines(state.gameType); break;
    case MenuAction::ChooseGameType: setGameType(state.gameType); break;
    case MenuAction::ChooseLevel: setStartLevel(chosenLevelIndex(state) + 1); break;
    }
}

void drawInstructions() {
    beginMenuText();
    drawText("INSTRUCTIONS", 144, 16, kWhite, 16);
    drawText("USE UP AND DOWN TO SCROLL", 144, 36, kWhite, 8);
    int y = 48;
    for (int i = state.scroll; i < state.scroll + kInstructionLinesShown; ++i) {
        const InstructionLine& line = kInstructionLines[i];
        drawText(line.text, 130, y, kWhite, line.glyphSize);
        y += line.glyphSize + 2;
    }
    endMenuText();
}

const char* listLine(MenuScreen screen, int k) {
    switch (screen) {
    case MenuScreen::Main: return kMainItems[k];
    case MenuScreen::GameType: return kGameTypeItems[k];
    case MenuScreen::Level: return kLevelItems[k];
    case MenuScreen::Highscore: return highscoreLine(k);
    default: return nullptr;
    }
}

void drawList() {
    int count = 0;
    int firstY = 72;
    switch (state.screen) {
    case MenuScreen::Main: count = kMainItemCount; break;
    case MenuScreen::GameType: count = kGameTypeItemCount; break;
    case MenuScreen::Level: count = kLevelItemCount, firstY = 40; break;
    case MenuScreen::Highscore: count = kHighscoreEntries, firstY = 40; break;
    default: return; // the instructions and the credits draw themselves
    }
    const int highlighted = highlightedLine(state);
    beginMenuText();
    for (int k = 0; k < count; ++k) {
        const char* line = listLine(state.screen, k);
        drawText(line, centredTextX(int(std::strlen(line))), firstY + kListGlyphSize * k,
                 k == highlighted ? kHighlightColour : kDimmedColour, kListGlyphSize);
    }
    endMenuText();
}

void drawVersionLine() {
    beginMenuText();
    drawText("KOKMELO VER. 0.7", 144, 250, kWhite, 12);
    endMenuText();
}

void menuStep(ButtonMask buttons) {
    const bool onInstructions = state.screen == MenuScreen::Instructions;
    carryOut(menuInputStep(state, buttons));
    // The instructions are drawn by the frame in which they were current, even when Cross has just left them.
    if (onInstructions) drawInstructions();
    drawList();
    if (state.versionShown) drawVersionLine();
}

} // namespace

void loadMenu(char* directory) {
    dataDirectory = directory;
    menuCache = new TextureCache();
    char folder[kPathSize];
    if (formPath(folder, "%s/Textures")) menuCache->loadTextureList(folder, kMenuTextures, kMenuTextureCount);
    else std::printf("The menu's textures folder path is too long: %s\n", dataDirectory);
    setMenuTextCache(menuCache);
    background = nullptr;
    drawBufferOffset = 0;
    loadHighscores(dataDirectory);
    formatHighscoreLines(state.gameType);
    loadBackground();
    sceKernelDcacheWritebackAll();
}

bool menuFrame(ButtonMask buttons, int& repeatInterval) {
    beginFrame(menuList, kMenuClearColour);
    copyBackground();
    setProjection();
    if (state.creditsShowing) {
        if (creditsFrame(buttons, menuCache)) leaveCredits(state);
    } else if (state.gameRunning) {
        if (playScreenFrame(buttons, menuCache)) endGame(state);
    } else {
        menuStep(buttons);
    }
    drawBufferOffset = reinterpret_cast<uintptr_t>(presentFrame());
    repeatInterval = state.repeatInterval;
    return state.exitRequested;
}

ShownScreen shownScreen() {
    if (state.gameRunning) {
        switch (playView()) {
        case PlayView::Game: return ShownScreen::Game;
        case PlayView::Pause: return ShownScreen::Pause;
        case PlayView::GameOver: return ShownScreen::GameOver;
        }
    }
    switch (state.screen) {
    case MenuScreen::Main: return ShownScreen::Main;
    case MenuScreen::GameType: return ShownScreen::GameType;
    case MenuScreen::Level: return ShownScreen::Level;
    case MenuScreen::Instructions: return ShownScreen::Instructions;
    case MenuScreen::Credits: return ShownScreen::Credits;
    case MenuScreen::Highscore: return ShownScreen::Highscore;
    }
    return ShownScreen::Main;
}

void unloadMenu() {
    std::free(background);
    background = nullptr;
    setMenuTextCache(nullptr);
    delete menuCache;
    menuCache = nullptr;
}
