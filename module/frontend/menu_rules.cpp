/*
 * Turns one frame's buttons into changes to MenuState and a MenuAction for the caller.
 * menuInputStep dispatches on the current screen, and on Main a Cross press goes through
 * chooseMainItem. The sub-screens go back to Main on Cross. endGame and leaveCredits clear the
 * flags that Start and Credits set, and highlightedLine reads the state back for drawing.
 */
#include "frontend/menu_rules.h"

#include <pspctrl.h>

namespace {

// Start and Credits set flags that only endGame and leaveCredits clear. Exit only sets
// exitRequested, so the screen stays Main and None is returned.
MenuAction chooseMainItem(MenuState& state) {
    switch (state.cursor) {
    case ItemStart:
        state.gameRunning = true;
        state.repeatInterval = kGameRepeatInterval;
        return MenuAction::StartGame;
    case ItemGameType: state.screen = MenuScreen::GameType; break;
    case ItemLevel: state.screen = MenuScreen::Level; break;
    case ItemInstructions: state.screen = MenuScreen::Instructions; break;
    case ItemCredits:
        state.creditsShowing = true;
        state.screen = MenuScreen::Credits;
        return MenuAction::ShowCredits;
    case ItemHighscore: state.screen = MenuScreen::Highscore; return MenuAction::ShowHighscore;
    case ItemExit: state.exitRequested = true; break;
    }
    return MenuAction::None;
}

// Up and Down walk a value between 0 and last and stop at the ends.
void stepWithin(int& value, int last, ButtonMask buttons) {
    // Both tests use ==, so a mask holding Up together with any other button moves nothing. For
    // example, value 8 with last 8 stays 8 on Down.
    if (buttons == PSP_CTRL_UP && value > 0) --value;
    if (buttons == PSP_CTRL_DOWN && value < last) ++value;
}

} // namespace

MenuAction menuInputStep(MenuState& state, ButtonMask buttons) {
    const bool cross = buttons == PSP_CTRL_CROSS;
    switch (state.screen) {
    case MenuScreen::Main:
        stepWithin(state.cursor, kLastMenuItem, buttons);
        if (buttons == PSP_CTRL_SELECT) state.versionShown = !state.versionShown;
        if (cross) return chooseMainItem(state);
        break;
    case MenuScreen::GameType:
        stepWithin(state.gameType, kLastGameType, buttons);
        if (cross) {
            state.screen = MenuScreen::Main;
            return MenuAction::ChooseGameType;
        }
        break;
    case MenuScreen::Level:
        // Indexed by the current game type, so switching type brings back that type's own saved
        // level.
        stepWithin(state.levelIndex[state.gameType], kLastLevelIndex, buttons);
        if (cross) {
            state.screen = MenuScreen::Main;
            return MenuAction::ChooseLevel;
        }
        break;
    case MenuScreen::Instructions:
        stepWithin(state.scroll, kLastScroll, buttons);
        if (cross) {
            // Resetting scroll makes the next visit open at the first instruction line.
            state.scroll = 0;
            state.screen = MenuScreen::Main;
        }
        break;
    case MenuScreen::Highscore:
        if (cross) state.screen = MenuScreen::Main;
        break;
    case MenuScreen::Credits: break; // the credits' own frame reads the buttons
    }
    return MenuAction::None;
}

void endGame(MenuState& state) {
    state.gameRunning = false;
    state.repeatInterval = kMenuRepeatInterval;
}

void leaveCredits(MenuState& state) {
    state.creditsShowing = false;
    state.screen = MenuScreen::Main;
}

int chosenLevelIndex(const MenuState& state) { return state.levelIndex[state.gameType]; }

int highlightedLine(const MenuState& state) {
    switch (state.screen) {
    case MenuScreen::Main: return state.cursor;
    case MenuScreen::GameType: return state.gameType;
    case MenuScreen::Level: return chosenLevelIndex(state);
    default: return 0; // the best entry of the highscore list
    }
}
