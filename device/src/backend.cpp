/*
 * Keeps the installed backend in one atomic pointer, read and set from any thread.
 */
#include "device/backend.h"

#include <atomic>

namespace device {

namespace {
std::atomic<Backend*> installed{nullptr};
}

void setBackend(Backend* b) { installed.store(b); }
Backend* backend() { return installed.load(); }

} // namespace device
