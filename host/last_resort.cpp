/*
 * Installs a terminate handler that prints the active exception's message, if there is one, to
 * standard error and ends the process with status 2 without unwinding.
 */
#include "last_resort.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

[[noreturn]] void endWithReason() {
    std::string reason = "an unexpected error";
    if (const std::exception_ptr error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reason = e.what();
        } catch (...) {
        }
    }
    std::fflush(stdout);
    std::fprintf(stderr, "kokmelo: stopped: %s\n", reason.c_str());
    std::_Exit(2);
}

} // namespace

void installLastResortHandler() { std::set_terminate(endWithReason); }
