// Messages of the GU library and the graphics engine: one line each on standard error.
#pragma once

namespace ge {

// Prints "<who>: <text>" as one line.
void report(const char* who, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Like report, but only the first time this key is seen in the process: for faults that would otherwise repeat
// every frame.
void reportOnce(const char* key, const char* who, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

} // namespace ge
