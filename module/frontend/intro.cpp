// PLACEHOLDER intro: until the real intro lands, a frame only clears to the background colour that fades from black
// to the menu's dark red.
#include "frontend/intro.h"

#include "platform/gu_frame.h"

namespace {

alignas(16) unsigned int introList[262144 / sizeof(unsigned int)];
unsigned int backgroundColour = 0xFF000000;

// One step of the fade: each channel climbs by one until it reaches the menu's clear colour 0xFF1009B2.
unsigned int introBackgroundColour() {
    if ((backgroundColour & 0xFF) < 178) backgroundColour += 0x000001;
    if (((backgroundColour >> 8) & 0xFF) < 9) backgroundColour += 0x000100;
    if (((backgroundColour >> 16) & 0xFF) < 16) backgroundColour += 0x010000;
    return backgroundColour;
}

} // namespace

void loadIntro(const char* /*dataDirectory*/) {}

void introFrame() {
    beginFrame(introList, introBackgroundColour());
    presentFrame();
}

void unloadIntro() {}
