/*
 * Holds the menu's fixed strings: the main, game-type and level lists, and the instructions screen
 * as 37 lines, every one drawn with 12-pixel glyphs.
 */
#include "data/menu_lines.h"

// Fewer initializers than kMainItemCount would leave the last entries null; more would not
// compile.
const char* const kMainItems[kMainItemCount] = {"START", "GAME TYPE", "LEVEL", "INSTRUCTIONS",
                                                "CREDITS", "HIGHSCORE", "EXIT"};
// Named as the instruction lines name the two games, CLASSIC and COLOR.
const char* const kGameTypeItems[kGameTypeItemCount] = {"CLASSIC", "COLOR"};
// Nine labels, one digit each, so every one is a single glyph wide.
const char* const kLevelItems[kLevelItemCount] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};

// The slashes and parentheses are not in the font: they show as gaps.
const InstructionLine kInstructionLines[kInstructionLineCount] = {
    {12, " "},
    {12, "USE UP AND DOWN TO"},
    {12, "NAVIGATE IN THE"},
    {12, "MENU AND CROSS TO"},
    {12, "SELECT AND EXIT"},
    {12, "SUBMENUS."},
    {12, " "},
    {12, "..INGAME KEYS.."},
    {12, " "},
    {12, "CLASSIC:"},
    {12, "USE LEFT/LTRIGGER"},
    {12, "TO MOVE LEFT AND"},
    {12, "RIGHT/RTRIGGER TO"},
    {12, "MOVE RIGHT."},
    {12, "DOWN MOVES DOWN"},
    {12, "AND UP WILL DROP"},
    {12, "THE BRICK."},
    {12, "USE CROSS FOR"},
    {12, "ROTATION."},
    {12, " "},
    {12, "COLOR:"},
    {12, "USE ANALOG PAD"},
    {12, "TO MOVE. CROSS FOR"},
    {12, "SELECTING AND"},
    {12, "TRIANGLE FOR AUTO"},
    {12, "SELECTION (WILL"},
    {12, "ONLY BE POSSIBLE"},
    {12, "EVERY 5 SECONDS"},
    {12, "AND IT WILL COST"},
    {12, "YOU 500  POINTS)."},
    {12, " "},
    {12, "INSTRUCTIONS FOR"},
    {12, "ENTERING YOUR NAME"},
    {12, "ON THE HIGHSCORE"},
    {12, "AND HOW THE POINTS"},
    {12, "ARE GIVEN CAN BE"},
    {12, "READ IN README.TXT"},
};
