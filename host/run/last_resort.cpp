#include "run/last_resort.h"

#include "log/window_log.h"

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
    windowLog::say("stopped: " + reason); // on the terminal also while the window's log takes stderr
    windowLog::finish();                   // the log's last lines are still on their way to it
    std::_Exit(2);
}

} // namespace

void installLastResortHandler() { std::set_terminate(endWithReason); }
