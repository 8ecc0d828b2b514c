// The memory-stick folder. The console keeps the game and its files on a memory stick; on the desktop that folder
// lies in the player's data folder, and holds links to the program's own game files beside the player's
// highscore.dat, so that rebuilding, reinstalling or moving the program never loses a score.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

// Where a program's game files lie: the module file, and a folder laid out as on the memory stick
// (GAME_Kokmelo/Textures, GAME_Kokmelo/Samples, GAME_Kokmelo/Music, graphics/ and README.TXT).
struct GameFiles {
    std::filesystem::path module;
    std::filesystem::path data;
};

// The folder of the running program, with links resolved.
std::filesystem::path programFolder(const char* argv0);

// A built program finds both in stage/ beside it; an installed one finds them where the install put them, relative
// to its own folder: by default PREFIX/bin/kokmelo finds the module in PREFIX/lib/kokmelo/ and the data in
// PREFIX/share/kokmelo/ (the Debian package: /usr/games, /usr/lib/<triplet>/kokmelo, /usr/share/games/kokmelo).
// Only relative paths, so an installed tree can move.
GameFiles findGameFiles(const std::filesystem::path& programFolder);

// $XDG_DATA_HOME/kokmelo, or ~/.local/share/kokmelo when XDG_DATA_HOME is unset (or not an absolute path).
// Nothing when there is no home folder to put it in (error says so).
std::optional<std::filesystem::path> defaultMemstickFolder(std::string& error);

// Makes sure the folder holds the module file, GAME_Kokmelo/Textures, GAME_Kokmelo/Samples, GAME_Kokmelo/Music,
// graphics/ and README.TXT as links to the game's files: it makes what is missing and points every link of its own
// that leads elsewhere (or nowhere) at these files. It never touches GAME_Kokmelo/highscore.dat, nor a file or
// folder the player has put where a link would be. Then it checks that the game can write its scores there.
// Returns the module file's path inside the folder, or nothing with one sentence in error that names the folder
// and says what to do.
std::optional<std::filesystem::path> prepareMemstick(const std::filesystem::path& folder, const GameFiles& files,
                                                     std::string& error);
