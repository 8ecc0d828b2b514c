/*
 * Reads and writes the player's INI-style settings text. parseSettings walks the text line by
 * line, tracks the current [section], and passes each NAME = VALUE line to applyValue for window,
 * sound and keys, or to a BindingSection for keyboard and gamepad. Each line it cannot use becomes
 * one "file:line: problem" message, and the value in force stays. withSetting edits the text by
 * line, replacing or inserting one setting and leaving every other line and comment as it was;
 * withWindowSettings applies it to the window's values.
 */
#include "settings/settings_file.h"

#include "files/message_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <sstream>

namespace {

// Strips spaces, tabs and carriage returns from both ends, so CRLF files read like LF ones; a line
// of blanks becomes empty.
std::string trimmed(const std::string& s) {
    const size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Each item is trimmed; a trailing comma adds no item ("A, B," gives two), while a leading comma
// gives an empty first item.
std::vector<std::string> splitList(const std::string& value) {
    std::vector<std::string> items;
    std::stringstream in(value);
    std::string item;
    while (std::getline(in, item, ',')) items.push_back(trimmed(item));
    if (items.size() == 1 && items[0].empty()) items.clear(); // "CROSS =" leaves the input without keys
    return items;
}

// Case-insensitive, so "Yes" and "ON" are true; on any other text out is left untouched and the
// value in force stays.
bool parseBool(const std::string& text, bool& out) {
    const std::string t = lowered(text);
    if (t == "true" || t == "yes" || t == "on" || t == "1") return out = true, true;
    if (t == "false" || t == "no" || t == "off" || t == "0") return out = false, true;
    return false;
}

// Bounds are inclusive and out is written only on success, so a rejected value leaves the previous
// one, which the callers' messages then report; "+5", " 5" and "5ms" are rejected.
bool parseInt(const std::string& text, int low, int high, int& out) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
    out = v;
    return true;
}

// The x may be either case and spaces may surround the numbers: "1280 X 720" gives 1280 by 720.
// Both sides must lie in 1..16384, and neither is stored unless both parse.
bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = lowered(text).find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !parseInt(trimmed(text.substr(0, x)), 1, 16384, w) ||
        !parseInt(trimmed(text.substr(x + 1)), 1, 16384, h))
        return false;
    width = w;
    height = h;
    return true;
}

// percent keeps its value on failure, so "music_volume = 150" reports the default, or the value
// from an earlier line, as the one that stays.
std::string percentProblem(const std::string& name, const std::string& value, int& percent) {
    if (parseInt(value, 0, 100, percent)) return "";
    return name + " needs a percentage from 0 to 100, not \"" + quotable(value) + "\"; it stays " +
           std::to_string(percent);
}

// One value of [window], [sound] or [keys]. Returns what is wrong with the line and what stays in force, or nothing
// when the value is taken.
std::string applyValue(Settings& s, const std::string& section, const std::string& name, const std::string& value) {
    // Section names arrive lowered but setting names are compared as written, so "Size" under
    // [window] is an unknown setting.
    const std::string key = section + "." + name;
    WindowSettings& w = s.window;
    if (key == "window.size") {
        if (parseSize(value, w.width, w.height)) return "";
        return "size needs WIDTHxHEIGHT in pixels, not \"" + quotable(value) + "\"; the window's first size is chosen";
    }
    if (key == "window.fullscreen")
        return parseBool(value, w.fullscreen) ? "" : "fullscreen needs true or false; the window starts windowed";
    if (key == "window.keys_seen")
        return parseBool(value, w.keysSeen) ? "" : "keys_seen needs true or false; the keys are shown";
    if (key == "sound.mute") return parseBool(value, w.muted) ? "" : "mute needs true or false; the sound is on";
    if (key == "sound.music") return parseBool(value, w.music) ? "" : "music needs true or false; the music is on";
    if (key == "sound.music_volume") return percentProblem(name, value, s.volumes.musicPercent);
    if (key == "sound.effects_volume") return percentProblem(name, value, s.volumes.effectsPercent);
    if (key == "keys.responsive")
        return parseBool(value, s.taps.responsive) ? "" : "responsive needs true or false; it stays true";
    if (key == "keys.repeat_delay" || key == "keys.repeat_rate") {
        int& ms = name == "repeat_delay" ? s.taps.repeatDelayMs : s.taps.repeatRateMs;
        if (parseInt(value, 20, 5000, ms)) return "";
        return name + " needs milliseconds from 20 to 5000, not \"" + quotable(value) + "\"; it stays " +
               std::to_string(ms);
    }
    return "unknown setting \"" + quotable(name) + "\" in [" + quotable(section) + "]; the line is left out";
}

const char* yesNo(bool b) { return b ? "true" : "false"; }

// One section of bindings: keyboard keys or gamepad buttons. A line binds its input to exactly the keys it names
// and takes those keys from the inputs that still have their default keys, so "CIRCLE = X" does not leave X on
// CROSS as well; two lines of the file may share a key on purpose.
template <typename T>
struct BindingSection {
    std::vector<std::vector<T>>& lists;
    // Has one entry per console input, set once a file line binds that input; inputs marked here
    // no longer lose keys to later lines.
    std::vector<bool> fromFile;
    std::optional<T> (*parse)(const std::string&);
    std::string (*name)(T);
    const char* what; // "key name" or "gamepad button"

    // Applies "INPUT = a, b"; on a line that cannot be used, returns what is wrong and what stays.
    std::string apply(const std::string& inputName, const std::string& value) {
        const std::optional<size_t> input = consoleInputNamed(inputName);
        if (!input)
            return "unknown console input \"" + quotable(inputName) +
                   "\"; the line is left out, every binding stays as it was";
        // Every item is parsed before anything changes, so one unknown name leaves all bindings as
        // they were.
        std::vector<T> items;
        for (const std::string& itemName : splitList(value)) {
            const std::optional<T> item = parse(itemName);
            if (!item) return "unknown " + std::string(what) + " \"" + quotable(itemName) + "\"; " + stays(*input);
            items.push_back(*item);
        }
        // Example: with CROSS still on its defaults and holding X, "CIRCLE = X" takes X from
        // CROSS; had a CROSS line come earlier, CROSS would keep X and both inputs would share it.
        for (size_t j = 0; j < lists.size(); ++j) {
            if (j == *input || fromFile[j]) continue;
            for (const T& item : items) lists[j].erase(std::remove(lists[j].begin(), lists[j].end(), item), lists[j].end());
        }
        // A later line for the same input replaces the earlier line's keys rather than adding to
        // them.
        lists[*input] = items;
        fromFile[*input] = true;
        return "";
    }

    std::string stays(size_t input) const {
        std::string keys;
        for (const T& item : lists[input]) keys += (keys.empty() ? "" : ", ") + name(item);
        return std::string(consoleInputs()[input].name) + " stays " + (keys.empty() ? "unbound" : "on " + keys);
    }
};

} // namespace

Settings parseSettings(const std::string& text, const std::string& fileName, std::vector<std::string>& messages) {
    Settings s;
    BindingSection<SDL_Keycode> keyboard{s.bindings.keys, std::vector<bool>(s.bindings.keys.size()), keyNamed,
                                         keyName, "key name"};
    BindingSection<SDL_GameControllerButton> gamepad{s.bindings.pads, std::vector<bool>(s.bindings.pads.size()),
                                                     padButtonNamed, padButtonName, "gamepad button"};
    std::string section;
    // Starts true, so lines before any header reach the "not a setting" complaint instead of being
    // skipped without a word.
    bool knownSection = true;
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        auto complain = [&](const std::string& problem) {
            messages.push_back(fileName + ":" + std::to_string(number) + ": " + problem);
        };
        const std::string line = trimmed(raw);
        // Only whole-line comments exist: a # after a value is part of the value.
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line.front() == '[') {
            // A header without a closing bracket gets an empty name, which is unknown, so it is
            // complained about and its lines are skipped until the next header.
            section = line.back() == ']' ? lowered(trimmed(line.substr(1, line.size() - 2))) : "";
            knownSection = section == "window" || section == "sound" || section == "keys" || section == "keyboard" ||
                           section == "gamepad";
            if (!knownSection) complain("unknown section " + quotable(line) + "; its lines are left out");
            continue;
        }
        if (!knownSection) continue;
        // The first = splits the line, so a value may itself contain =.
        const size_t equals = line.find('=');
        if (equals == std::string::npos || section.empty()) {
            complain("not a setting (NAME = VALUE under a [section]); the line is left out");
            continue;
        }
        const std::string name = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        std::string problem;
        if (section == "keyboard") {
            problem = keyboard.apply(name, value);
        } else if (section == "gamepad") {
            problem = gamepad.apply(name, value);
        } else {
            problem = applyValue(s, section, name, value);
        }
        if (!problem.empty()) complain(problem);
    }
    return s;
}

std::filesystem::path settingsPath() {
    // XDG_CONFIG_HOME counts only when it is absolute; otherwise the file lies under HOME/.config,
    // or under a .config folder relative to the current one when HOME is unset.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home ? home : ".") / ".config";
    }
    return base / "kokmelo" / "settings.ini";
}

std::string withSetting(const std::string& text, const std::string& section, const std::string& key,
                        const std::string& value) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::string setting = key + " = " + value;
    std::string current;
    std::optional<size_t> sectionEnd; // the line after the wanted section's last setting
    bool replaced = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = trimmed(lines[i]);
        if (!line.empty() && line.front() == '[') {
            current = line.back() == ']' ? lowered(trimmed(line.substr(1, line.size() - 2))) : "";
            // Each header of the wanted section resets the insertion point, so when a section is
            // written twice, a new setting goes into the last one.
            if (current == section) sectionEnd = i + 1;
            continue;
        }
        // Blank lines do not move the insertion point: adding fullscreen to "[window]\nsize =
        // 800x600\n\n[sound]" puts it right after the size line, before the blank one.
        if (current != section || line.empty()) continue;
        sectionEnd = i + 1; // a new setting goes after the section's last line, its comments too
        if (line[0] == '#' || line[0] == ';') continue;
        const size_t equals = line.find('=');
        // Only the first line whose name matches is replaced, and names match case-sensitively.
        if (equals != std::string::npos && trimmed(line.substr(0, equals)) == key) {
            lines[i] = setting;
            replaced = true;
            break;
        }
    }
    if (!replaced && sectionEnd) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), setting);
    } else if (!replaced) {
        // A new section is set off from the existing text by one blank line, unless the text
        // already ends with one.
        if (!lines.empty() && !trimmed(lines.back()).empty()) lines.push_back("");
        lines.push_back("[" + section + "]");
        lines.push_back(setting);
    }
    std::string out;
    // Every line gets a newline on output, so text without a final newline gains one.
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

std::string withWindowSettings(const std::string& text, const WindowSettings& window) {
    std::string out = text;
    // A size is written only when both sides are positive, and keys_seen only when true, so a
    // false keysSeen leaves any existing line as it is; fullscreen, mute and music are always
    // written.
    if (window.width > 0 && window.height > 0)
        out = withSetting(out, "window", "size", std::to_string(window.width) + "x" + std::to_string(window.height));
    out = withSetting(out, "window", "fullscreen", yesNo(window.fullscreen));
    if (window.keysSeen) out = withSetting(out, "window", "keys_seen", yesNo(true));
    out = withSetting(out, "sound", "mute", yesNo(window.muted));
    return withSetting(out, "sound", "music", yesNo(window.music));
}
