// The menu's input step on every screen, driven without a display list.
#include "frontend/menu_rules.h"

#include <pspctrl.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A step sees the whole mask, so joining two bits with | models two buttons held at once; the
// cases below expect such masks to change nothing.
constexpr ButtonMask kUp = PSP_CTRL_UP, kDown = PSP_CTRL_DOWN, kCross = PSP_CTRL_CROSS, kSelect = PSP_CTRL_SELECT;

// One table row: the state before, the buttons the step gets, and the state and action it must
// leave.
struct Step {
    const char* what;
    MenuState before;
    ButtonMask buttons;
    MenuState after;
    MenuAction action;
};

// Each row starts from its own copy of the before state, so rows don't affect one another;
// menuInputStep changes the state in place and returns the action, and both are checked.
void expectSteps(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        MenuState state = s.before;
        EXPECT_EQ(menuInputStep(state, s.buttons), s.action) << s.what;
        EXPECT_TRUE(state == s.after) << s.what;
    }
}

using enum MenuScreen;
// A default-initialised state is the main menu with the cursor on START (0); each case spells out
// only the fields that differ from it.
constexpr MenuState kMain{};

// The cursor stops at 0 and 6 instead of wrapping, Select flips only versionShown, and a mask of
// two buttons leaves the state alone, even when one of them is Cross.
TEST(MenuInput, MainMenuMovesWithinItsItemsAndSelectTogglesTheVersionLine) {
    expectSteps({
        {"Up on START", kMain, kUp, kMain, MenuAction::None},
        {"Down on START", kMain, kDown, {.cursor = 1}, MenuAction::None},
        {"Up on LEVEL", {.cursor = 2}, kUp, {.cursor = 1}, MenuAction::None},
        {"Down on EXIT", {.cursor = 6}, kDown, {.cursor = 6}, MenuAction::None},
        {"Select shows", kMain, kSelect, {.versionShown = true}, MenuAction::None},
        {"Select hides", {.versionShown = true}, kSelect, kMain, MenuAction::None},
        {"two buttons", {.cursor = 3}, kDown | PSP_CTRL_SQUARE, {.cursor = 3}, MenuAction::None},
        {"Cross with another", {.cursor = 6}, kCross | PSP_CTRL_LTRIGGER, {.cursor = 6}, MenuAction::None},
        {"Start does nothing", kMain, PSP_CTRL_START, kMain, MenuAction::None},
    });
}

// Cross on items 1 to 5 switches the screen but keeps the cursor, so coming back lands on the same
// item; START also sets the game repeat interval, and EXIT sets only exitRequested.
TEST(MenuInput, CrossOnEachMainItem) {
    expectSteps({
        {"START", kMain, kCross, {.gameRunning = true, .repeatInterval = kGameRepeatInterval}, MenuAction::StartGame},
        {"GAME TYPE", {.cursor = 1}, kCross, {.screen = GameType, .cursor = 1}, MenuAction::None},
        {"LEVEL", {.cursor = 2}, kCross, {.screen = Level, .cursor = 2}, MenuAction::None},
        {"INSTRUCTIONS", {.cursor = 3}, kCross, {.screen = Instructions, .cursor = 3}, MenuAction::None},
        {"CREDITS", {.cursor = 4}, kCross, {.screen = Credits, .cursor = 4, .creditsShowing = true},
         MenuAction::ShowCredits},
        {"HIGHSCORE", {.cursor = 5}, kCross, {.screen = Highscore, .cursor = 5}, MenuAction::ShowHighscore},
        {"EXIT", {.cursor = 6}, kCross, {.cursor = 6, .exitRequested = true}, MenuAction::None},
    });
}

// Each submenu moves its own field: gameType from 0 to 1, the current game type's entry of
// levelIndex from 0 to 8, and scroll from 0 to 22; Cross keeps what was chosen but resets scroll,
// as in scroll 9 becoming kMain.
TEST(MenuInput, SubmenusStopAtTheirEndsAndCrossReturnsToTheMainMenu) {
    expectSteps({
        {"Up on CLASSIC", {.screen = GameType}, kUp, {.screen = GameType}, MenuAction::None},
        {"Down on CLASSIC", {.screen = GameType}, kDown, {.screen = GameType, .gameType = 1}, MenuAction::None},
        {"Down on COLOR", {.screen = GameType, .gameType = 1}, kDown, {.screen = GameType, .gameType = 1},
         MenuAction::None},
        {"Cross on COLOR", {.screen = GameType, .cursor = 1, .gameType = 1}, kCross, {.cursor = 1, .gameType = 1},
         MenuAction::ChooseGameType},
        {"Up on 1", {.screen = Level}, kUp, {.screen = Level}, MenuAction::None},
        {"Down on 9", {.screen = Level, .levelIndex = {8}}, kDown, {.screen = Level, .levelIndex = {8}},
         MenuAction::None},
        {"Down on 4", {.screen = Level, .levelIndex = {3}}, kDown, {.screen = Level, .levelIndex = {4}},
         MenuAction::None},
        {"Cross on 9", {.screen = Level, .levelIndex = {8}}, kCross, {.levelIndex = {8}}, MenuAction::ChooseLevel},
        // Each game type keeps its own level: COLOR's moves, CLASSIC's stays.
        {"Down on COLOR's 2", {.screen = Level, .gameType = 1, .levelIndex = {4, 1}}, kDown,
         {.screen = Level, .gameType = 1, .levelIndex = {4, 2}}, MenuAction::None},
        {"Up on COLOR's 1", {.screen = Level, .gameType = 1, .levelIndex = {4, 0}}, kUp,
         {.screen = Level, .gameType = 1, .levelIndex = {4, 0}}, MenuAction::None},
        {"Down at 22", {.screen = Instructions, .scroll = 22}, kDown, {.screen = Instructions, .scroll = 22},
         MenuAction::None},
        {"Up at 0", {.screen = Instructions}, kUp, {.screen = Instructions}, MenuAction::None},
        {"Down at 21", {.screen = Instructions, .scroll = 21}, kDown, {.screen = Instructions, .scroll = 22},
         MenuAction::None},
        {"Cross scrolls back", {.screen = Instructions, .scroll = 9}, kCross, kMain, MenuAction::None},
        {"Up on the scores", {.screen = Highscore}, kUp, {.screen = Highscore}, MenuAction::None},
        {"Cross on the scores", {.screen = Highscore}, kCross, kMain, MenuAction::None},
        {"Select in a submenu", {.screen = Level}, kSelect, {.screen = Level}, MenuAction::None},
        {"two buttons in a submenu", {.screen = GameType}, kDown | PSP_CTRL_RTRIGGER, {.screen = GameType},
         MenuAction::None},
        {"credits read their own buttons", {.screen = Credits, .creditsShowing = true}, kCross,
         {.screen = Credits, .creditsShowing = true}, MenuAction::None},
    });
}

// endGame clears gameRunning and the game repeat interval, which gives back exactly kMain;
// leaveCredits clears the screen and creditsShowing but keeps the cursor at 4.
TEST(MenuInput, LeavingAGameOrTheCreditsComesBackToTheMainMenu) {
    MenuState game{.gameRunning = true, .repeatInterval = kGameRepeatInterval};
    endGame(game);
    EXPECT_TRUE(game == kMain);

    MenuState credits{.screen = Credits, .cursor = 4, .creditsShowing = true};
    leaveCredits(credits);
    EXPECT_TRUE(credits == MenuState{.cursor = 4});
}

// The LEVEL line is levelIndex[gameType], so {2, 7} with gameType 1 gives 7; Highscore always
// gives 0.
TEST(MenuInput, HighlightedLineFollowsTheScreen) {
    // LEVEL shows the level of the game type chosen, COLOR's here.
    const MenuState state{.cursor = 5, .gameType = 1, .levelIndex = {2, 7}};
    const struct {
        MenuScreen screen;
        int line;
    } cases[] = {{Main, 5}, {GameType, 1}, {Level, 7}, {Highscore, 0}};
    for (const auto& c : cases) {
        MenuState s = state;
        s.screen = c.screen;
        EXPECT_EQ(highlightedLine(s), c.line) << int(c.screen);
    }
}

} // namespace
