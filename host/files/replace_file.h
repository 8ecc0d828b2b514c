// The player's small files, read and written with care.
//
// Reading: only a regular file (a pipe where the caller allows one) is read, and only up to a bound, so that a
// settings.ini linked to /dev/zero, a FIFO without a writer or a huge file can never hold up the start.
//
// Writing a file whole or not at all: the text goes into a new file beside it, made under a name of its own (never
// through a link, never shared with another copy of the game), flushed to the disk and then renamed over the old
// one. A crash or a kill at any moment leaves the old file or the new one, never a torn one. A link in the file's
// place is followed to the file it leads to, which is replaced, so that the link stays. A file that is not a
// regular file, that the player may not write, or a link that leads to no file, is never replaced.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

enum class FileRead { read, missing, refused };

// The file's text. missing: there is no file (nor a link that leads to one); refused: error holds one line,
// "PATH is not a regular file" or why it could not be read whole.
FileRead readSmallFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& text,
                       std::string& error, bool pipeAllowed = false);

// Makes the folder if need be. On failure returns false with one line in error; the old file is untouched.
// beforeRename, when given, runs after the new file is complete and before it takes the old one's place.
bool replaceFile(const std::filesystem::path& path, const std::string& text, std::string& error,
                 const std::function<void()>& beforeRename = {});

// Writes all of data, going on after a signal's interruption; false, with errno set, when it cannot.
bool writeAll(int fd, const char* data, std::size_t size);

// The whole file; false when it cannot be read.
bool readWholeFile(const std::filesystem::path& path, std::string& text);
