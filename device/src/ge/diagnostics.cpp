/*
 * Formats each message into a 512-byte buffer, cutting longer text, and prints it as one line on
 * standard error. reportOnce keeps a process-wide set of keys so that each key prints only the
 * first time.
 */
#include "diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace ge {

namespace {
void printLine(const char* who, const char* fmt, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, args);
    std::fprintf(stderr, "%s: %s\n", who, text);
}
} // namespace

void report(const char* who, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    printLine(who, fmt, args);
    va_end(args);
}

void reportOnce(const char* key, const char* who, const char* fmt, ...) {
    static std::mutex lock;
    static std::set<std::string> seen;
    {
        std::lock_guard<std::mutex> guard(lock);
        // The lock covers only the set; printing happens after it is released.
        if (!seen.insert(key).second) return;
    }
    va_list args;
    va_start(args, fmt);
    printLine(who, fmt, args);
    va_end(args);
}

} // namespace ge
