// The test hooks of the window: the only place that reads the environment variables with which the tests drive the
// real window. A player's run has neither, and the window then behaves as without this file.
//
// KOKMELO_TEST_QUIT_ANSWER names a file that answers the quit question instead of the message box: the question
// waits for the file to appear, takes its first word ("yes" or "no") as the answer and removes it.
//
// KOKMELO_TEST_STEPS names a file of steps that the window thread carries out as if the player did them, each a number of console frames after the one before (the first after the start), so a
// test waits on the game, never on the clock:
//   WAIT key NAME          the key (SDL's name, "Alt+" in front for Alt held) goes down
//   WAIT release NAME      and up
//   WAIT tap NAME          down and up at once, as a key let go within the same millisecond
//   WAIT screenshot PATH   the frame on show is saved as a PNG
//   WAIT resize W H        the window is given this size
//   WAIT close             the window is closed, as by its close button
//   WAIT expect TEXT       waits, besides the frames, until the window has logged a line holding TEXT since the
//                          step before: what the window does in its own time (a new size, full screen, the mute)
//                          is waited for, not counted in frames, so that a loaded machine cannot reorder it
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TestStep {
    uint64_t wait = 0;
    std::string action;
    std::vector<std::string> args;
    std::string text; // the arguments joined by single spaces (what an expect step waits for)
};

// Reads the file named by KOKMELO_TEST_STEPS (none: no steps); a line it cannot read is an error.
bool readTestSteps(std::vector<TestStep>& steps, std::string& error);

// The file named by KOKMELO_TEST_QUIT_ANSWER, or none: the message box asks.
std::optional<std::string> testQuitAnswerFile();
