// Whole files read into memory with a size limit, for the sound files the library is handed from memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum class FileBytes { read, unreadable, tooLarge };

// Reads the whole file, giving up as soon as it grows past maxBytes (a file that keeps growing, or a device, never
// fills the memory).
FileBytes readFileBytes(const char* path, size_t maxBytes, std::vector<uint8_t>& bytes);
