// The start-up code's view of the argument block: NUL-terminated strings one after another.
#pragma once
#include "psptypes.h"

constexpr int kMaxArguments = 19;

// Splits the block into at most kMaxArguments strings; argv needs room for kMaxArguments + 1 pointers and ends
// with NULL. A last string without its NUL inside the block is not taken. Returns argc.
int splitArgumentBlock(SceSize size, const void* block, char** argv);

// The directory part of a path, up to and including its last '/'; empty when it has none.
void directoryOf(const char* path, char* out, SceSize outSize);
