// Controller timelines for the real game, written in the host's input script format, and the menu steps that the
// end-to-end runs, the kill trials and the long run are made of.
//
// Every step starts and ends on the main menu with the cursor on START, and is built to stay safe when the game is
// not where the script expects it: a game that ends early or late never makes a step choose EXIT by accident.
#pragma once
#include <sstream>
#include <string>

class GameScript {
public:
    explicit GameScript(int startFrame = 5) : frame_(startFrame) {}

    // Presses the buttons ("CROSS", "UP+L") for hold frames, then lets go and waits gap frames: the game sees one
    // short press, as a player's tap.
    void tap(const std::string& buttons, int hold = 2, int gap = 6);
    // Pushes the stick to (x, y) (0 to 255, 128 at rest), taps the buttons while it is held, and lets it go back.
    void tapWithStick(const std::string& buttons, int x, int y);
    // Holds the stick at (x, y) for the frames, then lets it back to rest.
    void pushStick(int x, int y, int frames);
    void wait(int frames) { frame_ += frames; }

    int frame() const { return frame_; }
    std::string text() const { return lines_.str(); }

private:
    void line(const std::string& buttons, int x, int y);

    int frame_;
    int x_ = 128, y_ = 128;
    std::ostringstream lines_;
};

enum class GameType { classic = 0, color = 1 };

// From the intro to the main menu.
void leaveIntro(GameScript& script);
// Chooses the game type and its start level (1 to 9) in the GAME TYPE and LEVEL submenus.
void chooseGame(GameScript& script, GameType type, int level);
// Cross on START.
void startGame(GameScript& script);
// A CLASSIC game at a high level ends soon when every piece is dropped at once: the pieces pile up in the middle.
void dropPieces(GameScript& script, int pieces);
// Ends whatever screen the game is on and comes back to the main menu: types an "O" and confirms a name on a
// highscore name entry, pauses and leaves a game that still runs or shows SORRY.
void leaveGame(GameScript& script);
// Shows the HIGHSCORE list of the chosen game type and goes back.
void viewHighscores(GameScript& script);
// Reads the instructions, scrolled down and back.
void readInstructions(GameScript& script, int scroll);
// Shows the credits for the frames and leaves them.
void watchCredits(GameScript& script, int frames);
// Chooses EXIT: the game ends.
void exitGame(GameScript& script);
