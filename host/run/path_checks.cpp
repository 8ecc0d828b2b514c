#include "run/path_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Every path of the game lies in a 1024-byte buffer with its NUL; the longest is the menu's background picture.
constexpr size_t kGamePathBuffer = 1024;
constexpr std::string_view kLongestGamePath = "/GAME_Kokmelo/Textures/kokmelo_background.png";

std::string problem(const std::string& option, const std::string& path, const std::string& what) {
    return option + " " + path + ": " + what;
}

std::string systemReason() { return std::strerror(errno); }

// A relative path needs the current folder, which may have been deleted under the shell that started us.
std::optional<std::string> makeAbsolute(const std::string& option, std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) return problem(option, path, "cannot be found from the current folder (" + ec.message() + ")");
    path = absolute.lexically_normal().string();
    return std::nullopt;
}

// A file that can be read, or (pipeAllowed) a pipe as a shell's <(...) gives; never a device, which may never end.
// A pipe is not opened here, since that would take its writer's data or wait for one.
std::optional<std::string> checkReadable(const std::string& option, const std::string& path, bool pipeAllowed) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return problem(option, path, systemReason());
    if (S_ISDIR(status.st_mode)) return problem(option, path, "is a folder, not a file");
    if (!S_ISREG(status.st_mode)) {
        if (!pipeAllowed || !S_ISFIFO(status.st_mode))
            return problem(option, path, pipeAllowed ? "is not a regular file or a pipe" : "is not a regular file");
        if (access(path.c_str(), R_OK) != 0) return problem(option, path, "cannot be read (" + systemReason() + ")");
        return std::nullopt;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return problem(option, path, "cannot be read (" + systemReason() + ")");
    close(fd);
    return std::nullopt;
}

// A file that is there and may be written, or a folder that may receive it. Nothing is made here.
std::optional<std::string> checkWritable(const std::string& option, const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return problem(option, path, "is a folder, not a file");
        if (access(path.c_str(), W_OK) != 0) return problem(option, path, "cannot be written (" + systemReason() + ")");
        return std::nullopt;
    }
    if (errno != ENOENT) return problem(option, path, systemReason());
    const std::string folder = fs::path(path).parent_path().string();
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return problem(option, path, "its folder " + folder + " does not exist");
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return problem(option, path, "its folder cannot be written (" + systemReason() + ")");
    return std::nullopt;
}

// A folder, or nothing yet (it is made at the start).
std::optional<std::string> checkFolder(const std::string& option, const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) ? std::nullopt : std::optional(problem(option, path, "is not a folder"));
    if (errno == ENOENT) return std::nullopt;
    return problem(option, path, systemReason());
}

} // namespace

std::optional<fs::path> gameFolderThatFits(const std::string& what, const fs::path& folder, std::string& error) {
    std::error_code ec;
    const fs::path seen = fs::weakly_canonical(folder, ec);
    if (ec) {
        error = problem(what, folder.string(), ec.message());
        return std::nullopt;
    }
    const size_t longest = kGamePathBuffer - 1 - kLongestGamePath.size();
    if (seen.native().size() > longest) {
        error = problem(what, folder.string(),
                        "the folder's path is " + std::to_string(seen.native().size()) +
                            " characters long (links resolved), too long for the game's paths: it may have at most " +
                            std::to_string(longest));
        return std::nullopt;
    }
    return seen;
}

std::optional<std::string> checkPathOptions(HostOptions& options) {
    auto check = [](const std::string& option, std::string& path, auto&& kind) -> std::optional<std::string> {
        if (path.empty()) return std::nullopt;
        if (auto bad = makeAbsolute(option, path)) return bad;
        return kind(option, path);
    };
    const auto writable = [](const std::string& o, const std::string& p) { return checkWritable(o, p); };
    if (auto bad = check("--input", options.inputScript,
                         [](const std::string& o, const std::string& p) { return checkReadable(o, p, true); }))
        return bad;
    if (auto bad = check("--module", options.modulePath,
                         [](const std::string& o, const std::string& p) { return checkReadable(o, p, false); }))
        return bad;
    if (!options.modulePath.empty()) {
        // The module runs from its folder as the game sees it, so that its own path fits its buffers too.
        std::string error;
        const fs::path module = options.modulePath;
        const auto folder = gameFolderThatFits("--module", module.parent_path(), error);
        if (!folder) return error;
        options.modulePath = (*folder / module.filename()).string();
    }
    if (auto bad = check("--memstick", options.memstickFolder, checkFolder)) return bad;
    if (auto bad = check("--audio-capture", options.audioCapture, writable)) return bad;
    if (auto bad = check("--record", options.recordPath, writable)) return bad;
    for (ScreenshotRequest& shot : options.screenshots)
        if (auto bad = check("--screenshot", shot.path, writable)) return bad;
    return std::nullopt;
}
