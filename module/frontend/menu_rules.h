// What the menu remembers and how the buttons change it, apart from any drawing: the menu's frame reads the
// buttons, hands them to menuInputStep, carries out the action it returns and draws the screen that results.
#pragma once
#include "platform/input_event.h"

enum class MenuScreen : int { Main = 0, GameType = 1, Level = 2, Instructions = 3, Credits = 4, Highscore = 5 };

// The main menu's items, in the order they are listed.
enum MenuItem : int { ItemStart, ItemGameType, ItemLevel, ItemInstructions, ItemCredits, ItemHighscore, ItemExit };

constexpr int kMenuRepeatInterval = 250; // milliseconds, while the menu is shown
constexpr int kGameRepeatInterval = 150; // while a game runs
constexpr int kLastMenuItem = ItemExit;
constexpr int kLastGameType = 1; // 0 CLASSIC, 1 COLOR
constexpr int kLastLevelIndex = 8; // levels 1 to 9
constexpr int kLastScroll = 22; // the first instruction line shown; 15 of the 37 lines fit

struct MenuState {
    MenuScreen screen = MenuScreen::Main;
    int cursor = ItemStart;
    int gameType = 0;
    int levelIndex[kLastGameType + 1] = {}; // each game type keeps its own start level
    int scroll = 0;
    bool versionShown = false;
    bool gameRunning = false;
    bool creditsShowing = false;
    bool exitRequested = false;
    int repeatInterval = kMenuRepeatInterval;

    bool operator==(const MenuState&) const = default;
};

// What the other screens must be told after an input step; the state itself is already changed.
enum class MenuAction {
    None,
    StartGame, // start a game of the chosen type
    ShowCredits, // reset the falling pieces for the credits
    ShowHighscore, // format the highscore list of the chosen game type
    ChooseGameType, // hand state.gameType to the play screens
    ChooseLevel, // hand chosenLevelIndex + 1 to the play screens
};

// One frame of menu input on the current screen. Only a mask of exactly one button counts.
MenuAction menuInputStep(MenuState& state, ButtonMask buttons);
// The play screen's frame reported the game over and left.
void endGame(MenuState& state);
// The credits' frame reported that the player left them.
void leaveCredits(MenuState& state);
// The level index of the game type chosen at that moment: what LEVEL shows and starts.
int chosenLevelIndex(const MenuState& state);
// The line of the screen's list drawn at full strength.
int highlightedLine(const MenuState& state);
