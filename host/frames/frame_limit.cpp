/*
 * Ends the process at once with the status; exit handlers and destructors do not run, so both
 * streams are flushed by hand.
 */
#include "frames/frame_limit.h"

#include <unistd.h>

#include <cstdio>

void endAtFrameLimit(uint64_t frames, int status) {
    std::fflush(stdout);
    std::fprintf(stderr, "kokmelo: stopped after %llu frames\n", static_cast<unsigned long long>(frames));
    std::fflush(stderr);
    _exit(status);
}
