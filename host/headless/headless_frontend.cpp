/*
 * Runs the game module with no window: builds the sound capture and a backend fed by the
 * controller script, installs that backend for the device layer, fixes the volumes, runs the
 * session, then asks the backend whether the run completed.
 */
#include "headless/headless_frontend.h"

#include "audio/headless_audio.h"
#include "headless/headless_backend.h"
#include "run/session.h"
#include "settings/sound_volumes.h"

#include "device/backend.h"

#include <cstdio>
#include <cstdlib>

int runHeadlessFrontend(const HostOptions& options, PadTimeline script) {
    HeadlessAudio audio(options.audioCapture);
    // The start tick comes from --tick or the script's TICK line, and otherwise from
    // kDefaultHeadlessStartTick.
    HeadlessBackend backend(options, std::move(script), options.startTick.value_or(kDefaultHeadlessStartTick), audio);
    device::setBackend(&backend);
    // No player's settings here: the same volumes on every machine, so that a capture is the same everywhere.
    const SoundVolumes volumes;
    device::setAudioVolumes(options.noMusic ? 0 : volumes.musicPercent, volumes.effectsPercent);
    std::string error;
    const int status = runModuleSession(options.modulePath, error);
    // Flushed here because std::_Exit below does not flush stdio buffers.
    std::fflush(stdout);
    if (status != 0) {
        std::fprintf(stderr, "kokmelo: %s\n", error.c_str());
        // std::_Exit runs no destructors or exit handlers, so the backend stays installed and the
        // audio is not torn down.
        std::_Exit(status);
    }
    const bool complete = backend.finishRun();
    device::setBackend(nullptr);
    return complete ? 0 : 1;
}
