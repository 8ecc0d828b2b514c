#include "run/options.h"

#include <charconv>
#include <cstring>

const char* const kUsage =
    "usage: kokmelo [--headless] [--frames N] [--input SCRIPT] [--start-tick T] [--screenshot F:PATH]...\n"
    "               [--audio-capture PATH] [--record PATH] [--host-version TEXT] [--module PATH] [--scale K]"
    " [--fullscreen]\n"
    "               [--memstick DIR] [--stats] [--verbose] [--version]\n"
    "       kokmelo --controls\n";

namespace {

bool parseNumber(const std::string& text, uint64_t& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

std::optional<HostOptions> parseOptions(int argc, char** argv, std::string& error) {
    HostOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto number = [&](uint64_t& out) {
            std::string text;
            if (!value(text)) return false;
            if (!parseNumber(text, out)) {
                error = arg + " needs a whole number, not '" + text + "'";
                return false;
            }
            return true;
        };
        uint64_t n = 0;
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--controls") {
            options.controls = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--frames") {
            if (!number(n)) return std::nullopt;
            if (n == 0) {
                error = "--frames takes 1 or more";
                return std::nullopt;
            }
            options.frames = n;
        } else if (arg == "--start-tick") {
            if (!number(n)) return std::nullopt;
            options.startTick = n;
        } else if (arg == "--scale") {
            if (!number(n)) return std::nullopt;
            if (n < 1 || n > 8) {
                error = "--scale takes a factor from 1 to 8";
                return std::nullopt;
            }
            options.scale = static_cast<int>(n);
        } else if (arg == "--input") {
            if (!value(options.inputScript)) return std::nullopt;
        } else if (arg == "--audio-capture") {
            if (!value(options.audioCapture)) return std::nullopt;
        } else if (arg == "--record") {
            if (!value(options.recordPath)) return std::nullopt;
        } else if (arg == "--host-version") {
            if (!value(options.hostVersion)) return std::nullopt;
        } else if (arg == "--module") {
            if (!value(options.modulePath)) return std::nullopt;
        } else if (arg == "--memstick") {
            if (!value(options.memstickFolder)) return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(text)) return std::nullopt;
            const size_t colon = text.find(':');
            ScreenshotRequest request;
            if (colon == std::string::npos || !parseNumber(text.substr(0, colon), request.frame) ||
                request.frame == 0 || colon + 1 == text.size()) {
                error = "--screenshot takes F:PATH with a frame F of 1 or more, not '" + text + "'";
                return std::nullopt;
            }
            request.path = text.substr(colon + 1);
            options.screenshots.push_back(request);
        } else if (arg == "--help" || arg == "-h") {
            error = "";
            return std::nullopt;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    if (!options.recordPath.empty() && options.headless) {
        error = "--record records the window's controller; it does not go with --headless";
        return std::nullopt;
    }
    if (!options.memstickFolder.empty() && !options.modulePath.empty()) {
        error = "--module runs a module where it lies; --memstick DIR does not go with it";
        return std::nullopt;
    }
    return options;
}
