#include "main/game_main.h"

#include "frontend/intro.h"
#include "frontend/menu.h"
#include "frontend/music_director.h"
#include "game/play_screen.h"
#include "gfx/vram_allocator.h"
#include "platform/input_reader.h"
#include "platform/sound.h"
#include "plugin/module_folder.h"

#include "pspctrl.h"
#include "pspdisplay.h"
#include "pspgu.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kDataDirectorySize = 1024;
constexpr const char* kDataFolder = "/GAME_Kokmelo";
// Draw buffer, display buffer and depth buffer, reserved before any texture.
constexpr unsigned int kFrameBuffersSize = 0x154000;

alignas(16) unsigned int setupList[32768 / sizeof(unsigned int)];

// Fills the data directory: the current directory (the module's folder) followed by the data folder's name. A
// folder too long to hold both is refused rather than cut, so no file is ever looked for in the wrong place.
bool fillDataDirectory(char* dataDirectory) {
    // The current directory is the host's when the start-up could not enter the module's folder.
    if (moduleFolderLost() || !getcwd(dataDirectory, kDataDirectorySize) ||
        std::strlen(dataDirectory) + std::strlen(kDataFolder) >= static_cast<size_t>(kDataDirectorySize)) {
        std::printf("The module's folder does not fit the data directory buffer; running without data.\n");
        dataDirectory[0] = '\0';
        return false;
    }
    std::strcat(dataDirectory, kDataFolder);
    return true;
}

} // namespace

void setupDisplay() {
    sceGuStart(GU_DIRECT, setupList);
    sceGuDrawBuffer(GU_PSM_8888, reinterpret_cast<void*>(0x000000), 512);
    sceGuDispBuffer(480, 272, reinterpret_cast<void*>(0x088000), 512);
    sceGuDepthBuffer(reinterpret_cast<void*>(0x110000), 512);
    sceGuOffset(2048 - 480 / 2, 2048 - 272 / 2);
    sceGuViewport(2048, 2048, 480, 272);
    sceGuDepthRange(50000, 10000);
    sceGuScissor(0, 0, 480, 272);
    sceGuEnable(GU_SCISSOR_TEST);
    sceGuDepthFunc(GU_GEQUAL);
    sceGuEnable(GU_DEPTH_TEST);
    sceGuFrontFace(GU_CW);
    sceGuEnable(GU_CULL_FACE);
    sceGuEnable(GU_TEXTURE_2D);
    sceGuTexFilter(GU_LINEAR, GU_LINEAR);
    sceGuClearColor(0x00000000);
    sceGuClearDepth(0);
    sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT);
    sceGuFinish();
    sceGuSync(GU_SYNC_FINISH, GU_SYNC_WAIT);
    sceDisplayWaitVblankStart();
    sceGuDisplay(GU_TRUE);
}

int gameMain() {
    InputReader* input = new InputReader();
    bool introFinished = false;
    bool exitRequested = false;
    int repeatInterval = 250;
    InputEvent event{};

    char* dataDirectory = static_cast<char*>(std::malloc(kDataDirectorySize));
    if (!dataDirectory) {
        // Without it nothing can be found or saved: the game ends at once rather than write to nowhere.
        std::printf("Out of memory for the data directory.\n");
        delete input;
        return 0;
    }
    fillDataDirectory(dataDirectory);

    vramAlloc(kFrameBuffersSize);
    initSound();
    startMusic(dataDirectory);
    sceGuInit();
    setupDisplay();

    loadIntro(dataDirectory);
    while (!introFinished) {
        introFrame();
        directMusic(true);
        if (input->read(event) && (event.buttons & PSP_CTRL_START)) introFinished = true;
    }
    unloadIntro();

    loadMenu(dataDirectory);
    // A press ends on the screen where it began. When the screen changes under a press (a game ends while Down is
    // held, a held Cross resumes from the pause), its repeats and release would act on the new screen: a name
    // stored unasked, the menu's cursor moved, a group removed. They are held back until every button is up, and
    // the new screen acts on the next press. The Start press that ended the intro reaches the menu, which ignores
    // Start.
    ShownScreen shown = shownScreen();
    bool pressCrossedScreen = false;
    while (!exitRequested) {
        ButtonMask buttons = 0;
        if (input->read(event) && (event.kind == ShortRelease || event.kind == Repeat)) buttons = event.buttons;
        if (pressCrossedScreen) {
            buttons = 0;
            pressCrossedScreen = input->buttonsDown() != 0;
        }
        exitRequested = menuFrame(buttons, repeatInterval);
        directMusic(false);
        input->setRepeatDelay(repeatInterval);
        const ShownScreen nowShown = shownScreen();
        if (nowShown != shown && input->buttonsDown() != 0) pressCrossedScreen = true;
        shown = nowShown;
    }

    unloadMenu();
    // Debris of the last game may still be flying when the player leaves.
    freeAllDebris();
    stopMusic();
    shutdownSound();
    std::free(dataDirectory);
    sceGuTerm();
    delete input;
    return 0;
}
