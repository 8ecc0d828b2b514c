// Controller timelines: the --input script and the --record file share one text format.
//   TICK T                 optional first line: the clock's start in microseconds
//   FRAME BUTTONS [X Y]    from vertical blank FRAME on, the pad is BUTTONS (names joined by '+', or '-') with the
//                          stick at X Y (bytes; 128 128 when never given; a line without them keeps the last)
// '#' starts a comment.
#pragma once
#include "device/backend.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PadChange {
    uint64_t frame = 0;
    device::PadState pad;
};

struct InputScript {
    std::optional<uint64_t> startTick;
    std::vector<PadChange> changes; // frames never go backwards
};

// Parses a script; on a malformed line returns nothing with "line N: reason" in error.
std::optional<InputScript> parseInputScript(const std::string& text, std::string& error);

// The pad state in force at a frame.
class PadTimeline {
public:
    explicit PadTimeline(std::vector<PadChange> changes) : changes_(std::move(changes)) {}
    device::PadState at(uint64_t frame);

private:
    std::vector<PadChange> changes_;
    size_t next_ = 0;
    device::PadState current_;
};

// One line of the format for a pad state.
std::string formatPadLine(uint64_t frame, const device::PadState& pad);
