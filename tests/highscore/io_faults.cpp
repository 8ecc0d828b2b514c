/*
 * Keeps one pending fault for each wrapped call kind. failCall arms a fault with a countdown and
 * an error. Each __wrap_ function asks failsNow before it passes the call on to the __real_ one.
 * When the countdown reaches zero, the call returns its failure value with errno set, and the
 * fault disarms itself.
 */
#include "io_faults.h"

#include <cerrno>
#include <cstdio>

extern "C" {
int __real_fseek(FILE* file, long offset, int whence);
size_t __real_fread(void* buffer, size_t size, size_t count, FILE* file);
int __real_fsync(int fd);
int __real_link(const char* from, const char* to);
}

namespace {

struct Fault {
    int callsLeft = 0; // 0: none pending
    int error = 0;
};
Fault faults[4];

// Whether this call is the one to fail; sets errno when it is.
bool failsNow(IoCall call) {
    Fault& fault = faults[int(call)];
    // With nth 2, the first call takes callsLeft from 2 to 1 and goes through. The second takes it
    // to 0 and fails. Later calls see 0 and pass.
    if (fault.callsLeft == 0 || --fault.callsLeft > 0) return false;
    errno = fault.error;
    return true;
}

} // namespace

void failCall(IoCall call, int nth, int error) { faults[int(call)] = {nth, error}; }

void clearFaults() {
    for (Fault& fault : faults) fault = {};
}

extern "C" {
int __wrap_fseek(FILE* file, long offset, int whence) {
    return failsNow(IoCall::fseek) ? -1 : __real_fseek(file, offset, whence);
}
// An injected failure never reaches the stream, so only the zero count and errno report it.
size_t __wrap_fread(void* buffer, size_t size, size_t count, FILE* file) {
    return failsNow(IoCall::fread) ? 0 : __real_fread(buffer, size, count, file);
}
int __wrap_fsync(int fd) { return failsNow(IoCall::fsync) ? -1 : __real_fsync(fd); }
int __wrap_link(const char* from, const char* to) { return failsNow(IoCall::link) ? -1 : __real_link(from, to); }
}
