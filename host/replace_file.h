// Writing a file whole or not at all: the text goes into a new file beside it, which is flushed to the disk and then
// renamed over the old one. A crash or a kill at any moment leaves the old file or the new one, never a torn one.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

// Makes the folder if need be. On failure returns false with the reason in error; the old file is untouched.
// beforeRename, when given, runs after the new file is complete and before it takes the old one's place.
bool replaceFile(const std::filesystem::path& path, const std::string& text, std::string& error,
                 const std::function<void()>& beforeRename = {});

// The whole file; false when it cannot be read.
bool readWholeFile(const std::filesystem::path& path, std::string& text);
