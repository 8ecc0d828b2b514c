/*
 * Counts vertical blanks as the virtual clock and, at each one, advances the captured audio to
 * that time; installed as the backend while it lives.
 */
#include "virtual_console.h"

#include "pspdisplay.h"

VirtualConsole::VirtualConsole(const std::string& capturePath, bool hasAudioDevice)
    : audio_(capturePath), hasAudioDevice_(hasAudioDevice) {
    device::setBackend(this);
}

VirtualConsole::~VirtualConsole() { device::setBackend(nullptr); }

void VirtualConsole::runFrames(int n) {
    for (int i = 0; i < n; ++i) sceDisplayWaitVblankStart();
}

void VirtualConsole::vblank(const uint32_t* /*frame*/) {
    frames_.fetch_add(1);
    audio_.advanceTo(elapsedMicros());
}
