#include "headless_audio.h"

#include <utility>

HeadlessAudio::HeadlessAudio(std::string capturePath) : capturePath_(std::move(capturePath)) {}
bool HeadlessAudio::submit(const int16_t*, int) { return false; }
void HeadlessAudio::advanceTo(uint64_t) {}
bool HeadlessAudio::finish() { return true; }
