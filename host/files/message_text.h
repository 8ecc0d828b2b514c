// Pieces of the player's own files quoted in a message: a line of a damaged file may be a megabyte long or hold
// bytes that would upset the terminal.
#pragma once
#include <cstddef>
#include <string>

// The text as it may stand in a message: at most 60 characters ("..." after a longer one), control characters
// and bytes that are not plain text shown as '?'.
std::string quotable(const std::string& text);

// A bound in bytes as the player reads it: "1 MiB", "64 KiB", "1000 bytes".
std::string sizeText(std::size_t bytes);
