// Carries out a test's steps (window/test_hooks.h) on the window thread: each when its frames have passed since the
// step before and, for an expect step, once the window has logged what it waits for.
#pragma once
#include "window/test_hooks.h"

#include <cstdint>
#include <string>
#include <vector>

// What a step can do to the window, as the player would.
class TestStepHands {
public:
    virtual ~TestStepHands() = default;
    virtual void key(const std::string& name, bool down) = 0; // "Alt+" in front: with Alt held
    virtual void screenshot(const std::string& path) = 0;
    virtual void resize(int width, int height) = 0;
    virtual void close() = 0;
};

class TestStepRunner {
public:
    explicit TestStepRunner(std::vector<TestStep> steps) : steps_(std::move(steps)) {}

    bool pending() const { return next_ < steps_.size(); }
    // A line the window logged.
    void noted(const std::string& line);
    // Runs the steps that are due at this frame count.
    void run(uint64_t frames, TestStepHands& hands);

private:
    bool answered(const TestStep& step) const;
    static void carryOut(const TestStep& step, TestStepHands& hands);

    std::vector<TestStep> steps_;
    size_t next_ = 0;
    uint64_t from_ = 0;                // the frame count when the last step ran
    std::vector<std::string> noted_; // the window's log lines since the last step ran
};
