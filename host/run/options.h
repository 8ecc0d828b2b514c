// The kokmelo program's command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ScreenshotRequest {
    uint64_t frame = 0; // the vertical blank after which the frame on show is saved
    std::string path;
};

struct HostOptions {
    bool headless = false;
    std::optional<uint64_t> frames;
    std::string inputScript;
    std::optional<uint64_t> startTick;
    std::vector<ScreenshotRequest> screenshots;
    std::string audioCapture;
    std::string recordPath;
    std::string hostVersion = "0.38.10";
    std::string modulePath;
    std::optional<int> scale; // unset: the largest that fits the display
    bool fullscreen = false;
    bool noMusic = false; // the music off for this run alone (the window's settings keep theirs)
    std::string memstickFolder; // where the game runs from when no --module is named (empty: the player's default)
    bool stats = false; // the game thread's work per frame, printed at the end
    bool controls = false; // print the key bindings in force and end
    bool verbose = false;  // the window's log also on the terminal
    bool version = false; // print the version and exit
};

// Parses argv. On a usage error returns nothing and writes the reason to error.
std::optional<HostOptions> parseOptions(int argc, char** argv, std::string& error);

extern const char* const kUsage;
