// kokmelo: the media player's stand-in. Loads the game module from the player's memory-stick folder (or one named
// with --module) and runs it in a window or headless.
#include "files/replace_file.h"
#include "headless/headless_frontend.h"
#include "input/input_script.h"
#include "run/folder_lock.h"
#include "run/host_services.h"
#include "run/last_resort.h"
#include "run/memstick.h"
#include "run/options.h"
#include "run/path_checks.h"
#ifdef KOKMELO_WEB
#include "web/web_frontend.h"
#else
#include "settings/player_settings.h"
#include "window/error_dialog.h"
#include "window/window_frontend.h"
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int kUsageError = 2;

int usageError(const std::string& message) {
    std::fprintf(stderr, "kokmelo: %s\n%s", message.c_str(), kUsage);
    return kUsageError;
}

// A folder the game cannot use is not a mistake of the command line: one message, no usage text.
int folderError(const std::string& message) {
    std::fprintf(stderr, "kokmelo: %s\n", message.c_str());
    return kUsageError;
}

// An hour's recording is well below a megabyte; a script this large is not one.
constexpr size_t kLargestInputScript = 64u << 20;

} // namespace

int main(int argc, char** argv) {
    installLastResortHandler();
    // A write past the file size limit then fails as one on a full disk does, instead of ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string error;
    auto parsed = parseOptions(argc, argv, error);
    if (!parsed) {
        if (error.empty()) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        return usageError(error);
    }
    HostOptions options = *parsed;
#ifdef KOKMELO_WEB
    // In a page the keys are the page's (web/page.js); there are no bindings to print.
    if (options.controls) return usageError("--controls: the page's keys are the desktop's defaults");
#else
    if (options.controls) return printControls();
#endif
    if (options.version) {
        std::printf("kokmelo %s\n", KOKMELO_VERSION);
        return 0;
    }
    if (auto problem = checkPathOptions(options)) return folderError(*problem);
    // Without --module the game runs from the player's memory-stick folder, which links to these files.
    const bool inPlace = !options.modulePath.empty();
    const GameFiles files = findGameFiles(programFolder(argv[0]));
    if (!inPlace && !fs::is_regular_file(files.module))
        return usageError("no module file at " + files.module.string() +
                          " (build the project, or name one with --module)");

    if (!inPlace) {
        std::optional<fs::path> folder = options.memstickFolder.empty()
                                             ? defaultMemstickFolder(error)
                                             : std::optional<fs::path>(options.memstickFolder);
        if (folder) folder = gameFolderThatFits(options.memstickFolder.empty() ? "the game's folder" : "--memstick",
                                                *folder, error);
        std::optional<fs::path> module = folder ? prepareMemstick(*folder, files, error) : std::nullopt;
        if (!module) return folderError(error);
        options.modulePath = module->string();
    }
    if (lockGameFolder(fs::path(options.modulePath).parent_path(), error) != FolderLock::taken) {
#ifndef KOKMELO_WEB
        if (!options.headless) showErrorDialog(error);
#endif
        return folderError(error);
    }

    InputScript script;
    if (!options.inputScript.empty()) {
        std::string text;
        if (readSmallFile(options.inputScript, kLargestInputScript, text, error, true) != FileRead::read)
            return usageError(error.empty() ? "cannot read the input script " + options.inputScript : error);
        auto parsedScript = parseInputScript(text, error);
        if (!parsedScript) return usageError(options.inputScript + ": " + error);
        script = *parsedScript;
    }
    if (!options.startTick) options.startTick = script.startTick;

    hostServices::setVersion(options.hostVersion);

#ifdef KOKMELO_WEB
    const FrontendRun frontend = options.headless ? runHeadlessFrontend : runWebFrontend;
#else
    const FrontendRun frontend = options.headless ? runHeadlessFrontend : runWindowFrontend;
#endif
    return frontend(options, PadTimeline(script.changes));
}
