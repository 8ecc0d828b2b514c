/*
 * Parses the controller-timeline text format and writes pad states back in it. parseInputScript
 * walks the lines, strips comments, accepts an optional leading TICK, and then reads frame lines,
 * each of whose pad state builds on the one before. PadTimeline replays those changes as frame
 * numbers rise, and formatPadLine writes one state as a line.
 */
#include "input/input_script.h"

#include "files/message_text.h"

#include "pspctrl.h"

#include <charconv>
#include <sstream>

namespace {

struct ButtonName {
    const char* name;
    uint32_t bit;
};

// Shared by parsing and formatting; formatPadLine joins names in this order.
constexpr ButtonName kButtonNames[] = {
    {"SELECT", PSP_CTRL_SELECT},     {"START", PSP_CTRL_START},   {"UP", PSP_CTRL_UP},
    {"RIGHT", PSP_CTRL_RIGHT},       {"DOWN", PSP_CTRL_DOWN},     {"LEFT", PSP_CTRL_LEFT},
    {"L", PSP_CTRL_LTRIGGER},        {"R", PSP_CTRL_RTRIGGER},    {"TRIANGLE", PSP_CTRL_TRIANGLE},
    {"CIRCLE", PSP_CTRL_CIRCLE},     {"CROSS", PSP_CTRL_CROSS},   {"SQUARE", PSP_CTRL_SQUARE},
    {"HOME", PSP_CTRL_HOME},         {"HOLD", PSP_CTRL_HOLD},
};

// Accepts only a field that is entirely digits: "12x" fails the end check, and a value beyond 64
// bits fails through ec.
bool parseUnsigned(const std::string& text, uint64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool parseButtons(const std::string& text, uint32_t& out, std::string& error) {
    out = 0;
    if (text == "-") return true;
    size_t start = 0;
    // The "<=" lets a trailing '+' produce one last empty name, which matches no button, so "UP+",
    // "+UP" and "UP++DOWN" all fail.
    while (start <= text.size()) {
        const size_t plus = text.find('+', start);
        const std::string name = text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        bool known = false;
        for (const ButtonName& b : kButtonNames)
            if (name == b.name) out |= b.bit, known = true;
        if (!known) {
            error = "unknown button '" + quotable(name) + "'";
            return false;
        }
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return true;
}

} // namespace

std::optional<InputScript> parseInputScript(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    // The pad persists across lines: buttons are replaced on every line, but a line without X Y
    // keeps the previous line's stick.
    device::PadState pad;
    bool anyChange = false;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string w; words >> w;) fields.push_back(w);
        if (fields.empty()) continue;

        uint64_t value = 0;
        if (fields[0] == "TICK") {
            if (fields.size() != 2 || !parseUnsigned(fields[1], value)) return fail("TICK takes one whole number");
            // A TICK after any frame line, or a second TICK, is rejected.
            if (anyChange || script.startTick) return fail("TICK must come first, and once");
            script.startTick = value;
            continue;
        }
        if (fields.size() != 2 && fields.size() != 4) return fail("expected FRAME BUTTONS [X Y]");
        PadChange change;
        if (!parseUnsigned(fields[0], change.frame))
            return fail("frame '" + quotable(fields[0]) + "' is not a whole number");
        // Equal frames are allowed; at() then ends on the later of them.
        if (anyChange && change.frame < script.changes.back().frame) return fail("frames must not go backwards");
        std::string why;
        if (!parseButtons(fields[1], pad.buttons, why)) return fail(why);
        if (fields.size() == 4) {
            uint64_t x = 0, y = 0;
            if (!parseUnsigned(fields[2], x) || !parseUnsigned(fields[3], y) || x > 255 || y > 255)
                return fail("stick X and Y are numbers from 0 to 255");
            pad.x = static_cast<uint8_t>(x);
            pad.y = static_cast<uint8_t>(y);
        }
        change.pad = pad;
        script.changes.push_back(change);
        anyChange = true;
    }
    return script;
}

device::PadState PadTimeline::at(uint64_t frame) {
    while (next_ < changes_.size() && changes_[next_].frame <= frame) current_ = changes_[next_++].pad;
    return current_;
}

std::string formatPadLine(uint64_t frame, const device::PadState& pad) {
    std::string buttons;
    for (const ButtonName& b : kButtonNames)
        if (pad.buttons & b.bit) buttons += (buttons.empty() ? "" : "+") + std::string(b.name);
    if (buttons.empty()) buttons = "-";
    // X and Y are always written, so a recorded line never depends on the line before it.
    return std::to_string(frame) + " " + buttons + " " + std::to_string(pad.x) + " " + std::to_string(pad.y);
}
