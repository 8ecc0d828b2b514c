// Every fsync the test binary makes, noted as it happens: the test binary's own fsync stands in front of the C
// library's, notes what was synced and what the highscore file held at that moment, and then syncs.
#pragma once
#include <string>
#include <vector>

struct FsyncCall {
    std::string path; // what the descriptor names
    bool folder = false;
    std::string bytes; // a file's contents at the call
    std::string watchedBytes; // the watched file's contents at the call
};

// Starts a fresh trace; the watched file is read at every call.
void startFsyncTrace(const std::string& watchedFile);
std::vector<FsyncCall> fsyncTrace();
