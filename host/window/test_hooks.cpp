/*
 * Reads the two test hooks from the environment: the steps file is parsed line by line into
 * TestStep records, and the quit answer file's path is handed back as it stands.
 */
#include "window/test_hooks.h"

#include "files/replace_file.h"

#include <cstdlib>
#include <sstream>

// An unset variable gives true with no steps; an unreadable file or a bad line gives false with
// error set, and the steps already read stay in the vector.
bool readTestSteps(std::vector<TestStep>& steps, std::string& error) {
    const char* path = std::getenv("KOKMELO_TEST_STEPS");
    if (!path) return true;
    std::string text;
    if (!readWholeFile(path, text)) {
        error = std::string("cannot read the test steps ") + path;
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        TestStep step;
        if (!(words >> step.wait >> step.action)) {
            // An empty line or one of spaces and tabs is skipped, but its number still counts, so
            // a later error names the right line.
            if (line.find_first_not_of(" \t") == std::string::npos) continue;
            error = std::string(path) + ":" + std::to_string(number) + ": not WAIT ACTION [ARGS]";
            return false;
        }
        for (std::string arg; words >> arg;) {
            // "3 expect sound muted" gives args {"sound", "muted"} and text "sound muted".
            step.text += (step.args.empty() ? "" : " ") + arg;
            step.args.push_back(arg);
        }
        steps.push_back(step);
    }
    return true;
}

std::optional<std::string> testQuitAnswerFile() {
    const char* path = std::getenv("KOKMELO_TEST_QUIT_ANSWER");
    return path ? std::optional<std::string>(path) : std::nullopt;
}
