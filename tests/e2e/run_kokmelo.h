// Runs the real kokmelo program on a private copy of the staged folder, as a player's machine would.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct KokmeloRun {
    int status = -1; // exit status, or -1 when it had to be killed
    std::string out;
    std::string err;
};

// A fresh copy of the staged folder (module file and data) in a temporary directory; removed with the object.
class StagedFolder {
public:
    StagedFolder();
    ~StagedFolder();
    const std::string& path() const { return path_; }
    std::string modulePath() const { return path_ + "/Kokmelo.prx"; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes a text file into the folder and returns its path.
    std::string write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};

// Runs a command in the folder (which also takes its output while it runs), with the environment variables given
// set or replaced; kills it after the timeout.
KokmeloRun runProgram(const std::vector<std::string>& command, const std::string& folder,
                      const std::vector<std::pair<std::string, std::string>>& environment = {},
                      int timeoutSeconds = 120);

// Runs kokmelo with the arguments (plus --module for the staged copy); optional program prefix (e.g. xvfb-run)
// and environment.
KokmeloRun runKokmelo(const StagedFolder& stage, const std::vector<std::string>& args,
                      const std::vector<std::string>& prefix = {}, int timeoutSeconds = 120,
                      const std::vector<std::pair<std::string, std::string>>& environment = {});

// Lines of text that contain the given piece.
std::vector<std::string> linesWith(const std::string& text, const std::string& piece);

// Reads a PNG into 8-bit RGB; false if it cannot.
bool readPngRgb(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb);
std::string readBytes(const std::string& path);
