#include "window/test_steps.h"

#include <algorithm>
#include <cstdlib>

void TestStepRunner::noted(const std::string& line) {
    if (pending()) noted_.push_back(line);
}

void TestStepRunner::run(uint64_t frames, TestStepHands& hands) {
    while (pending() && frames >= from_ + steps_[next_].wait) {
        const TestStep& step = steps_[next_];
        if (!answered(step)) return;
        ++next_;
        noted_.clear();
        carryOut(step, hands);
        from_ = frames;
    }
}

// Whether the window has answered what an expect step waits for since the step before it.
bool TestStepRunner::answered(const TestStep& step) const {
    if (step.action != "expect") return true;
    return std::any_of(noted_.begin(), noted_.end(),
                       [&step](const std::string& line) { return line.find(step.text) != std::string::npos; });
}

void TestStepRunner::carryOut(const TestStep& step, TestStepHands& hands) {
    const std::string arg = step.args.empty() ? "" : step.args[0];
    if (step.action == "key" || step.action == "release") {
        hands.key(arg, step.action == "key");
    } else if (step.action == "tap") { // down and up together, as a key let go within a millisecond
        hands.key(arg, true);
        hands.key(arg, false);
    } else if (step.action == "close") {
        hands.close();
    } else if (step.action == "screenshot") {
        hands.screenshot(arg);
    } else if (step.action == "resize" && step.args.size() == 2) {
        hands.resize(std::atoi(step.args[0].c_str()), std::atoi(step.args[1].c_str()));
    }
}
