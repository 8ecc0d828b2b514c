#include "run/memstick.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kDataFolder = "GAME_Kokmelo";
// The game saves its 240-byte highscore table by writing a new file beside the old one.
constexpr size_t kHighscoreBytes = 240;

struct Link {
    fs::path name; // inside the memory-stick folder
    fs::path target;
};

std::string failure(const fs::path& folder, const std::string& what, const std::error_code& ec) {
    return "cannot use " + folder.string() + " as the game's folder (" + what + ": " + ec.message() +
           "); make it a folder you can write to, free some space, or choose another with --memstick DIR";
}

// Puts a link at path leading to target, replacing a link that is there in one step, so that the folder never
// lacks it.
bool placeLink(const fs::path& path, const fs::path& target, std::error_code& ec) {
    const fs::path fresh = path.parent_path() / ("." + path.filename().string() + ".new");
    fs::remove(fresh, ec);
    fs::create_symlink(target, fresh, ec);
    if (!ec) fs::rename(fresh, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(fresh, ignored);
    }
    return !ec;
}

// Makes and removes a file the size of the highscore table, flushed to the disk, so that a read-only or full
// disk shows now rather than when a player's name is lost.
bool canWriteScores(const fs::path& folder, std::error_code& ec) {
    std::string name = (folder / ".kokmelo-write-check-XXXXXX").string();
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        ec.assign(errno, std::generic_category());
        return false;
    }
    const std::vector<char> block(kHighscoreBytes, 0);
    errno = 0;
    bool written = write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size()) && fsync(fd) == 0;
    if (!written) ec.assign(errno ? errno : ENOSPC, std::generic_category());
    if (close(fd) != 0 && written) {
        ec.assign(errno, std::generic_category());
        written = false;
    }
    unlink(name.c_str());
    return written;
}

} // namespace

fs::path programFolder(const char* argv0) {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    const fs::path exe = n > 0 ? fs::path(std::string(self, static_cast<size_t>(n))) : fs::absolute(argv0);
    return exe.parent_path();
}

GameFiles findGameFiles(const fs::path& programFolder) {
    const fs::path stage = programFolder / "stage";
    if (fs::exists(stage / "Kokmelo.prx")) return {stage / "Kokmelo.prx", stage};
    return {(programFolder / KOKMELO_LIBDIR_FROM_BINDIR / "Kokmelo.prx").lexically_normal(),
            (programFolder / KOKMELO_DATADIR_FROM_BINDIR).lexically_normal()};
}

std::optional<fs::path> defaultMemstickFolder(std::string& error) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / "kokmelo";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || !*home) {
        error = "there is no home folder to keep the game and its highscores in; choose a folder with --memstick DIR";
        return std::nullopt;
    }
    return fs::path(home) / ".local" / "share" / "kokmelo";
}

std::optional<fs::path> prepareMemstick(const fs::path& folder, const GameFiles& files, std::string& error) {
    std::error_code ec;
    const fs::path data = folder / kDataFolder;
    fs::create_directories(data, ec);
    if (ec) {
        error = failure(folder, "making " + data.string(), ec);
        return std::nullopt;
    }

    const fs::path sourceData = files.data / kDataFolder;
    const Link links[] = {
        {files.module.filename(), files.module},
        {fs::path(kDataFolder) / "Textures", sourceData / "Textures"},
        {fs::path(kDataFolder) / "Samples", sourceData / "Samples"},
        {fs::path(kDataFolder) / "Music", sourceData / "Music"},
        {"graphics", files.data / "graphics"},
        {"README.TXT", files.data / "README.TXT"},
    };
    for (const Link& link : links) {
        // A file this program lacks (a build without the guide, say) is left out rather than linked to nothing.
        const fs::path target = fs::canonical(link.target, ec);
        if (ec) continue;
        const fs::path path = folder / link.name;
        const fs::file_status status = fs::symlink_status(path, ec);
        if (ec && status.type() != fs::file_type::not_found) {
            error = failure(folder, "looking at " + path.string(), ec);
            return std::nullopt;
        }
        // Anything but a link is the player's own.
        if (fs::exists(status) && !fs::is_symlink(status)) continue;
        // A link is the game's: it leads to the files of the program that runs, so that the module always matches
        // its host, whichever copy of the game the player starts.
        if (fs::is_symlink(status) && fs::read_symlink(path, ec) == target) continue;
        if (!placeLink(path, target, ec)) {
            error = failure(folder, "linking " + path.string(), ec);
            return std::nullopt;
        }
    }

    if (!canWriteScores(data, ec)) {
        error = failure(folder, "writing in " + data.string(), ec);
        return std::nullopt;
    }
    return folder / files.module.filename();
}
