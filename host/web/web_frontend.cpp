/*
 * Runs the game in a browser tab: a WebBackend is made and installed as the device's backend, the
 * volumes are handed over, and the module session runs until it returns. The stats are then
 * reported and the backend removed before it goes out of scope. The page switches the music
 * through an exported function.
 */
#include "web/web_frontend.h"

#include "run/session.h"
#include "settings/sound_volumes.h"
#include "web/web_backend.h"

#include "device/backend.h"

#include <chrono>
#include <cstdio>

#include <emscripten/emscripten.h>

namespace {

// Microseconds from 0001-01-01 to 1970-01-01, then the system clock's.
constexpr uint64_t kUnixEpochTick = 62135596800000000ull;

// The starting tick when the options give none; for example, one second past 1970 is
// kUnixEpochTick + 1000000.
uint64_t tickOfNow() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTick + uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

bool musicOn = true;

// These are the default volumes, with the music at 0 percent while it is off; the effects keep
// theirs.
void handVolumes() {
    const SoundVolumes volumes;
    device::setAudioVolumes(musicOn ? volumes.musicPercent : 0, volumes.effectsPercent);
}

} // namespace

// For the page: its N key (and the player's stored choice) switches the music alone.
extern "C" EMSCRIPTEN_KEEPALIVE void kokmelo_page_set_music(int on) {
    musicOn = on != 0;
    handVolumes();
}

int runWebFrontend(const HostOptions& options, PadTimeline script) {
    std::optional<PadTimeline> replay;
    if (!options.inputScript.empty()) replay = std::move(script);
    WebBackend backend(options, std::move(replay), options.startTick.value_or(tickOfNow()));
    device::setBackend(&backend);
    if (options.noMusic) musicOn = false;
    handVolumes();
    std::string error;
    const int status = runModuleSession(options.modulePath, error);
    std::fflush(stdout);
    if (status != 0) std::fprintf(stderr, "kokmelo: %s\n", error.c_str());
    backend.reportStats();
    device::setBackend(nullptr);
    return status;
}
