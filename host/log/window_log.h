// In the window the terminal stays quiet: the host's log, the game's diagnostics and whatever libraries print
// (the sound system's complaints about a missing sound card) go to $XDG_STATE_HOME/kokmelo/kokmelo.log
// (~/.local/state/kokmelo), the previous run's kept as kokmelo.log.1. With --verbose they reach the terminal too.
// Headless runs never start it: they print to standard output and error as they always did.
//
// The log is the player's disk: a run writes at most 1 MiB into it, and a line printed again and again (a message
// of every frame) is written once with its count. It is never written through a link, never over another game's
// live log, and never anywhere when the last run's log cannot be kept aside: then the lines go to the terminal.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

namespace windowLog {

// The log file's folder.
std::filesystem::path folder();

// Sends standard output and error to the log. When the log cannot be made, says so in one line and leaves them on
// the terminal.
void start(bool verbose);

// One line for the player ("kokmelo: " and the line) on the terminal, and in the log. Before start (or without a
// log): standard error.
void say(const std::string& line);

// The terminal, for lines the player asked for (--stats).
FILE* terminal();

// Flushes everything into the log (and, verbose, onto the terminal); called before the process ends, by whatever
// ends it. Later calls do nothing.
void finish();

} // namespace windowLog
