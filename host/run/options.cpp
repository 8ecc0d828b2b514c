/*
 * Turns argv into a HostOptions value in one pass. Each argument is matched against the valueless
 * flags, the text options, the three numeric options or --screenshot, and an option that needs a
 * value takes the next argument. Numbers and screenshot requests are checked as they are read, and
 * clashing options are checked once all arguments are in. The first problem ends the parse, with
 * its reason in error.
 */
#include "run/options.h"

#include <charconv>
#include <cstring>
#include <utility>

const char* const kUsage =
    "usage: kokmelo [--headless] [--frames N] [--input SCRIPT] [--start-tick T] [--screenshot F:PATH]...\n"
    "               [--audio-capture PATH] [--record PATH] [--host-version TEXT] [--module PATH] [--scale K]"
    " [--fullscreen]\n"
    "               [--memstick DIR] [--no-music] [--stats] [--verbose] [--version]\n"
    "       kokmelo --controls\n";

namespace {

// Options without a value, and options whose value is kept as it is given.
const std::pair<const char*, bool HostOptions::*> kFlags[] = {
    {"--headless", &HostOptions::headless}, {"--fullscreen", &HostOptions::fullscreen},
    {"--stats", &HostOptions::stats},       {"--controls", &HostOptions::controls},
    {"--verbose", &HostOptions::verbose},   {"--version", &HostOptions::version},
    {"--no-music", &HostOptions::noMusic},
};
const std::pair<const char*, std::string HostOptions::*> kTexts[] = {
    {"--input", &HostOptions::inputScript},  {"--audio-capture", &HostOptions::audioCapture},
    {"--record", &HostOptions::recordPath},  {"--host-version", &HostOptions::hostVersion},
    {"--module", &HostOptions::modulePath}, {"--memstick", &HostOptions::memstickFolder},
};

// Finds an option by exact spelling and returns a pointer to its member pointer, so the caller
// assigns through options.*(*found); returns null when the name is not in the table.
template <typename Member, size_t N>
const Member* memberNamed(const std::pair<const char*, Member> (&table)[N], const std::string& name) {
    for (const auto& [option, member] : table)
        if (name == option) return &member;
    return nullptr;
}

// Accepts only unsigned decimal digits that fill the whole text: "007" gives 7, while "+5", " 5",
// "5x", "-1" and values too large for uint64_t fail.
bool parseNumber(const std::string& text, uint64_t& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool takesNumber(const std::string& option) {
    return option == "--frames" || option == "--start-tick" || option == "--scale";
}

// --frames, --start-tick or --scale with its value; false with error when the value cannot be used.
bool takeNumber(const std::string& option, const std::string& value, HostOptions& options, std::string& error) {
    uint64_t n = 0;
    if (!parseNumber(value, n)) {
        error = option + " needs a whole number, not '" + value + "'";
        return false;
    }
    // --frames 0, --scale 0 and --scale 9 are refused, while --start-tick takes any value
    // including 0; error is empty on entry because parseOptions clears it and stops at the first
    // error.
    if (option == "--frames" && n == 0) error = "--frames takes 1 or more";
    if (option == "--scale" && (n < 1 || n > 8)) error = "--scale takes a factor from 1 to 8";
    if (!error.empty()) return false;
    if (option == "--frames") options.frames = n;
    else if (option == "--start-tick") options.startTick = n;
    else options.scale = static_cast<int>(n);
    return true;
}

// --screenshot F:PATH.
bool takeScreenshot(const std::string& value, HostOptions& options, std::string& error) {
    // The first colon splits the frame from the path, so "10:shots/a:b.png" saves frame 10 to
    // "shots/a:b.png"; "0:x", "x:y" and "5:" are refused.
    const size_t colon = value.find(':');
    ScreenshotRequest request;
    if (colon == std::string::npos || !parseNumber(value.substr(0, colon), request.frame) || request.frame == 0 ||
        colon + 1 == value.size()) {
        error = "--screenshot takes F:PATH with a frame F of 1 or more, not '" + value + "'";
        return false;
    }
    request.path = value.substr(colon + 1);
    // Screenshot requests accumulate in command-line order, while a repeated text or numeric
    // option keeps only its last value.
    options.screenshots.push_back(request);
    return true;
}

// Options that do not go together.
bool combinationAllowed(const HostOptions& options, std::string& error) {
    // Only the first clash found is reported.
    if (!options.recordPath.empty() && options.headless)
        error = "--record records the window's controller; it does not go with --headless";
    else if (!options.memstickFolder.empty() && !options.modulePath.empty())
        error = "--module runs a module where it lies; --memstick DIR does not go with it";
    return error.empty();
}

} // namespace

std::optional<HostOptions> parseOptions(int argc, char** argv, std::string& error) {
    HostOptions options;
    error.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help returns no options and leaves error empty, which is how a caller tells a request
        // for the usage from a usage error.
        if (arg == "--help" || arg == "-h") return std::nullopt; // with no error: the usage is asked for
        if (const auto* flag = memberNamed(kFlags, arg)) {
            options.*(*flag) = true;
            continue;
        }
        const auto* text = memberNamed(kTexts, arg);
        // The unknown-option test comes before the missing-value test, so a misspelt last argument
        // is reported as unknown rather than as lacking a value.
        if (!text && !takesNumber(arg) && arg != "--screenshot") {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken as it is, so "--input --headless" sets the script path to
        // "--headless" and does not set the flag.
        const std::string value = argv[++i];
        if (text) options.*(*text) = value;
        else if (takesNumber(arg) ? !takeNumber(arg, value, options, error) : !takeScreenshot(value, options, error))
            return std::nullopt;
    }
    if (!combinationAllowed(options, error)) return std::nullopt;
    return options;
}
